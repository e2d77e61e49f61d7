// ini.cpp -- parsing, lookup and writing of INI files.
#include "base/ini.h"

#include <algorithm>
#include <limits>

namespace tilvora {

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The white space strtol skips in the C locale.
bool isCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds ASCII letters alone, so accented letters in UTF-8 names must match byte for byte.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lowerAscii(x) == lowerAscii(y);
         });
}

std::string_view trimLeft(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  return s.substr(i);
}

std::string_view trimRight(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && isBlank(s[n - 1])) --n;
  return s.substr(0, n);
}

std::string latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out.push_back(ch);
    } else {
      // Latin-1 codes are Unicode code points, so two UTF-8 bytes hold any of them: E9 becomes C3
      // A9.
      out.push_back(static_cast<char>(0xC0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return out;
}

// Appends at most one entry. Entries get their own copies of the text, because line views a buffer
// that parseIni drops when it returns.
void parseLine(std::string_view line, std::vector<IniEntry>& entries) {
  line = trimLeft(line);
  if (line.empty()) return;
  if (line.front() == ';') {
    std::string_view text = line.substr(1);
    // Takes off just the one space that IniWriter puts after the semicolon, so further indentation
    // survives reading and writing.
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    entries.push_back({IniEntry::Kind::Comment, std::string(text), {}});
    return;
  }
  if (line.front() == '[') {
    std::string_view name = line.substr(1);
    // Without a closing bracket find gives npos and the rest of the line is the name; text after a
    // bracket is ignored.
    name = name.substr(0, name.find(']'));
    entries.push_back({IniEntry::Kind::Group, std::string(name), {}});
    return;
  }
  const std::size_t eq = line.find('=');
  // Lines without "=" carry nothing the game could read, so they are dropped.
  if (eq == std::string_view::npos) return;
  // The first "=" splits the line, so "a = b=c" gives key "a" and value "b=c". Blanks at the end
  // of the value stay here; readText and groups trim them.
  entries.push_back({IniEntry::Kind::Key, std::string(trimRight(line.substr(0, eq))),
                     std::string(trimLeft(line.substr(eq + 1)))});
}

// One entry must stay one line in the written file, so line breaks never reach it.
std::string oneLine(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c != '\n' && c != '\r') out.push_back(c);
  }
  return out;
}

// Gives from itself when that entry is a group, so a caller must start one past its group's line.
// Gives the entry count when no group follows.
std::size_t nextGroup(const std::vector<IniEntry>& entries, std::size_t from) {
  while (from < entries.size() && entries[from].kind != IniEntry::Kind::Group) ++from;
  return from;
}

}  // namespace

IniFile parseIni(std::string_view bytes) {
  std::string text;
  if (bytes.starts_with(Bom)) {
    text.assign(bytes.substr(Bom.size()));
  } else {
    text = latin1ToUtf8(bytes);
  }
  std::vector<IniEntry> entries;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", pos);
    const std::size_t stop = end == std::string::npos ? text.size() : end;
    parseLine(std::string_view(text).substr(pos, stop - pos), entries);
    // Skipping the whole run of breaks makes CR LF count as one and drops empty lines.
    pos = stop;
    while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n')) ++pos;
  }
  return IniFile(std::move(entries));
}

// Reads up to the first character that is not a digit: " 12abc" gives 12, and "-" or "abc" gives
// 0.
std::int32_t iniToInt(std::string_view value) {
  std::size_t i = 0;
  while (i < value.size() && isCSpace(value[i])) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
    negative = value[i] == '-';
    ++i;
  }
  // Accumulate the magnitude, stopping just past the 32-bit range so it never overflows.
  constexpr std::int64_t cap = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  while (i < value.size() && value[i] >= '0' && value[i] <= '9') {
    // The cap is 2147483648, one above the largest positive value, so that the smallest negative
    // one can still be reached. Ten times the cap fits easily in 64 bits, however many digits
    // follow.
    magnitude = std::min(cap, magnitude * 10 + (value[i] - '0'));
    ++i;
  }
  const std::int64_t signedValue = negative ? -magnitude : magnitude;
  // "99999999999" arrives as 2147483648 and becomes 2147483647; with a minus sign it is
  // -2147483648, which fits.
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(signedValue, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()));
}

bool IniFile::selectGroup(std::string_view name) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].kind == IniEntry::Kind::Group && sameName(entries_[i].name, name)) {
      current_ = i;
      return true;
    }
  }
  // Not topLevel: after a failed selection reads must give their defaults, not the keys ahead of
  // the first group.
  current_ = noGroup;
  return false;
}

// The pointer leads into entries_, so it is good only while that vector stays unchanged.
const IniEntry* IniFile::findKey(std::string_view key) const {
  if (current_ == noGroup) return nullptr;
  // Starts past the group's own entry, where nextGroup would otherwise stop at once. The range
  // ends at the next group line, so a later group of the same name is not searched.
  const std::size_t begin = current_ == topLevel ? 0 : current_ + 1;
  const std::size_t end = nextGroup(entries_, begin);
  for (std::size_t i = begin; i < end; ++i) {
    if (entries_[i].kind == IniEntry::Kind::Key && sameName(entries_[i].name, key)) {
      return &entries_[i];
    }
  }
  return nullptr;
}

std::int32_t IniFile::readInt(std::string_view key, std::int32_t def) const {
  const IniEntry* entry = findKey(key);
  return entry ? iniToInt(entry->value) : def;
}

std::string IniFile::readText(std::string_view key, std::string_view def) const {
  const IniEntry* entry = findKey(key);
  // Only a value from the file is trimmed; def comes back as given.
  return std::string(entry ? trimRight(trimLeft(entry->value)) : def);
}

// Ignores the current group. Keys ahead of the first group have nowhere to go and are left out;
// groups that repeat a name stay separate.
std::vector<IniGroup> IniFile::groups() const {
  std::vector<IniGroup> out;
  for (const IniEntry& entry : entries_) {
    if (entry.kind == IniEntry::Kind::Group) {
      out.push_back({entry.name, {}});
    } else if (entry.kind == IniEntry::Kind::Key && !out.empty()) {
      out.back().keys.push_back({entry.name, std::string(trimRight(trimLeft(entry.value)))});
    }
  }
  return out;
}

void IniWriter::comment(std::string_view text) {
  entries_.push_back({IniEntry::Kind::Comment, oneLine(text), {}});
}

// Only remembers the name, as writeText finds or creates the group. Naming an earlier group again
// sends further keys back into it.
void IniWriter::group(std::string_view name) { currentGroup_ = oneLine(name); }

void IniWriter::writeInt(std::string_view key, std::int64_t value) {
  const std::int64_t clamped = std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  writeText(key, std::to_string(clamped));
}

// Writing a key again replaces its value in place and keeps the position and spelling of the first
// write; a new key goes to the end of its group.
void IniWriter::writeText(std::string_view key, std::string_view value) {
  IniEntry entry{IniEntry::Kind::Key, oneLine(key), oneLine(value)};
  // Until a group is named, the search covers the entries ahead of the first group line.
  std::size_t begin = 0;
  if (currentGroup_) {
    const auto groupIt = std::find_if(entries_.begin(), entries_.end(), [&](const IniEntry& e) {
      return e.kind == IniEntry::Kind::Group && sameName(e.name, *currentGroup_);
    });
    if (groupIt == entries_.end()) {
      // The group line and its first key go in together at the end, so no group is written empty
      // and there is no older key to look for.
      entries_.push_back({IniEntry::Kind::Group, *currentGroup_, {}});
      entries_.push_back(std::move(entry));
      return;
    }
    begin = static_cast<std::size_t>(groupIt - entries_.begin()) + 1;
  }
  const std::size_t end = nextGroup(entries_, begin);
  for (std::size_t i = begin; i < end; ++i) {
    if (entries_[i].kind == IniEntry::Kind::Key && sameName(entries_[i].name, entry.name)) {
      entries_[i].value = std::move(entry.value);
      return;
    }
  }
  // end is the next group's line or the end of the list; inserting before it keeps the key inside
  // its own group.
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(end), std::move(entry));
}

std::string IniWriter::bytes() const {
  std::string out(Bom);
  // parseIni skips this as an empty line, and it trims the blanks put around "=" below.
  out.push_back('\n');
  for (const IniEntry& entry : entries_) {
    switch (entry.kind) {
      case IniEntry::Kind::Comment:
        out += "; " + entry.name;
        break;
      case IniEntry::Kind::Group:
        out += "[" + entry.name + "]";
        break;
      case IniEntry::Kind::Key:
        out += entry.name + " = " + entry.value;
        break;
    }
    out.push_back('\n');
  }
  return out;
}

std::optional<IniFile> loadIniFile(Files& files, const std::string& path, std::size_t maxBytes) {
  const FileBytes file = files.readFile(path, maxBytes);
  if (!file) return std::nullopt;
  return parseIni(file.bytes);
}

}  // namespace tilvora
