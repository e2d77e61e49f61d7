#!/usr/bin/env bash
# The translations' build steps on their own: the checked-in template is the one the English
# table and the desktop files make; a PO file with a syntax error, a wrong plural header or a
# format mismatch stops the build with msgfmt's message naming the file and line and leaves no
# catalogue; langpack refuses what a language file cannot hold and then writes nothing; an
# untranslated entry leaves its key out of the language file (the game shows the English text).
set -euo pipefail
: "${TILVORA_SOURCE_DIR:?}" "${MSGFMT:?}" "${XGETTEXT:?}" "${LANGPACK:?}"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tilvora-po.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
po="$TILVORA_SOURCE_DIR/po"

# The template: all but its creation date.
cmake -D XGETTEXT="$XGETTEXT" -D LANGPACK="$LANGPACK" -D SOURCE_DIR="$TILVORA_SOURCE_DIR" \
  -D WORK_DIR="$tmp/pot" -D OUTPUT="$tmp/Tilvora.pot" -P "$po/make_pot.cmake"
if ! diff <(grep -v '^"POT-Creation-Date:' "$po/Tilvora.pot") \
  <(grep -v '^"POT-Creation-Date:' "$tmp/Tilvora.pot") >"$tmp/pot.diff"; then
  fail "po/Tilvora.pot is not the one po/Tilvora.texts and data/desktop make" \
    "(cmake --build BUILD --target tilvora_update_po): $(cat "$tmp/pot.diff")"
fi

compile() { # PO MO: the build's own step
  cmake -D MSGFMT="$MSGFMT" -D PO="$1" -D MO="$2" -P "$po/compile_po.cmake"
}

# Each broken copy of de.po: how it breaks, the line msgfmt must name, and the change.
cp "$po/de.po" "$tmp/good.po"
compile "$tmp/good.po" "$tmp/good.mo" 2>"$tmp/err" || fail "de.po does not compile: $(cat "$tmp/err")"
line_of() { grep -n -m1 -- "$1" "$tmp/good.po" | cut -d: -f1; }
quit_line=$(line_of 'msgstr "BEENDEN"')
# msgfmt names the header entry for a fault in its fields.
plural_line=$(line_of '^msgid ""$')
cases=(
  "syntax error|$quit_line|${quit_line}s/^msgstr \"BEENDEN\"$/msgstr \"BEENDEN/"
  "wrong plural header|$plural_line|s/plural=(n != 1);/plural=(n !=);/"
  "format mismatch|$quit_line|${quit_line}s/^msgstr \"BEENDEN\"$/msgstr \"BEENDEN %s\"/"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name line script <<<"$entry"
  bad="$tmp/bad.po"
  sed "$script" "$tmp/good.po" >"$bad"
  if [[ "$name" == "format mismatch" ]]; then
    # A translator's tool marks a text with placeholders so; msgfmt then holds both to them.
    sed -i "$((quit_line - 2))s/^msgctxt/#, c-format\nmsgctxt/" "$bad"
    sed -i "$((quit_line))s/^msgid \"QUIT\"$/msgid \"QUIT %d\"/" "$bad"
  fi
  cmp -s "$bad" "$tmp/good.po" && fail "$name: the case changed nothing"
  cp "$tmp/good.mo" "$tmp/bad.mo"  # an earlier run's catalogue
  if compile "$bad" "$tmp/bad.mo" 2>"$tmp/err"; then fail "$name: bad.po compiled"; fi
  # msgfmt names the line of the fault, or the next one where its reading stopped.
  grep -Eq "bad\.po:($line|$((line + 1))):" "$tmp/err" ||
    fail "$name: msgfmt's message does not name bad.po:$line: $(cat "$tmp/err")"
  [[ ! -e "$tmp/bad.mo" && ! -e "$tmp/bad.mo.part" ]] || fail "$name: a catalogue was left"
done

# langpack: a catalogue without the language's id, or with a text of two lines, makes nothing.
table="$po/Tilvora.texts"
pack() { "$LANGPACK" pack "$tmp/out/Tilvora.languages" "$tmp/out/languages" "$table" "$@"; }
mkdir -p "$tmp/out"
refusals=(
  "no id|tLangFileLANGID is not translated|/^msgctxt \"tLangFileLANGID\"$/,/^msgstr/s/^msgstr .*/msgstr \"\"/"
  "two lines|has a line break|s/^msgstr \"BEENDEN\"$/msgstr \"BEEN\\\\nDEN\"/"
  "id of another|belongs to another language|s/^msgstr \"de_DE\"$/msgstr \"en_GB\"/"
)
for entry in "${refusals[@]}"; do
  IFS='|' read -r name message script <<<"$entry"
  sed "$script" "$tmp/good.po" >"$tmp/refused.po"
  cmp -s "$tmp/refused.po" "$tmp/good.po" && fail "$name: the case changed nothing"
  compile "$tmp/refused.po" "$tmp/refused.mo" 2>"$tmp/err" || fail "$name: $(cat "$tmp/err")"
  pack "$tmp/good.mo" >/dev/null 2>&1 || fail "$name: the good catalogue was not packed"
  if pack "$tmp/good.mo" "$tmp/refused.mo" 2>"$tmp/err"; then fail "$name: packed"; fi
  grep -q "$message" "$tmp/err" || fail "$name: langpack said $(cat "$tmp/err")"
  [[ ! -e "$tmp/out/Tilvora.languages" && ! -e "$tmp/out/languages" ]] ||
    fail "$name: a pack or language files were left from the failed run"
done

# An untranslated entry: the key is left out, every other text is there.
sed '/^msgctxt "tMenuQUIT"$/,/^msgstr/s/^msgstr .*/msgstr ""/' "$tmp/good.po" >"$tmp/part.po"
compile "$tmp/part.po" "$tmp/part.mo"
pack "$tmp/part.mo"
german="$tmp/out/languages/de_DE.language"
grep -q '^tMenuSTART = SPIELEN$' "$german" || fail "the translated texts are missing"
if grep -q '^tMenuQUIT' "$german"; then fail "an untranslated text was written"; fi
echo "PO checks passed"
