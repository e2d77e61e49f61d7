// ini.h -- the INI text format shared by the settings file and the language files: a parser from
// bytes, lookups by group and key, and a writer that produces the file's exact bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace tilvora {

struct IniEntry {
  enum class Kind { Comment, Group, Key };
  Kind kind = Kind::Comment;
  std::string name;   // comment text, group name or key name
  std::string value;  // key value as it stands in the file (leading blanks removed)
};

struct IniKey {
  std::string name;
  std::string value;  // trimmed of spaces and tabs on both sides
};

struct IniGroup {
  std::string name;
  std::vector<IniKey> keys;  // in file order, comments skipped
};

// A parsed INI file: its entries in file order and the group that reads look in.
class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::vector<IniEntry> entries) : entries_(std::move(entries)) {}

  const std::vector<IniEntry>& entries() const { return entries_; }

  // Makes the first group of that name (ASCII case-insensitive) current; false, and no group
  // current, when there is none. Before any selection the keys ahead of the first group are
  // current.
  bool selectGroup(std::string_view name);

  // The value of the first key of that name in the current group, read like strtol in base 10
  // and saturated to the signed 32-bit range; 0 when it has no digits; def when the key is absent.
  std::int32_t readInt(std::string_view key, std::int32_t def) const;
  // The value trimmed of spaces and tabs; def when the key is absent.
  std::string readText(std::string_view key, std::string_view def) const;

  // Every group in file order with its keys, for files read whole (language files).
  std::vector<IniGroup> groups() const;

 private:
  const IniEntry* findKey(std::string_view key) const;

  std::vector<IniEntry> entries_;
  // Index of the current group's entry; topLevel for the keys before the first group; noGroup
  // after a failed selection.
  static constexpr std::size_t topLevel = static_cast<std::size_t>(-1);
  static constexpr std::size_t noGroup = static_cast<std::size_t>(-2);
  std::size_t current_ = topLevel;
};

// Parses the whole file. A leading EF BB BF marks UTF-8; anything else is Latin-1 and is converted
// to UTF-8 first.
IniFile parseIni(std::string_view bytes);

// strtol-style signed 32-bit read of a value text, saturating at the 32-bit limits.
std::int32_t iniToInt(std::string_view value);

// Builds an INI file in memory; bytes() gives exactly what goes to disk.
class IniWriter {
 public:
  void comment(std::string_view text);
  // Makes name current; its group line only appears once a key is written into it.
  void group(std::string_view name);
  // Integers outside the signed 32-bit range are saturated: the file only holds 32-bit numbers.
  void writeInt(std::string_view key, std::int64_t value);
  void writeText(std::string_view key, std::string_view value);

  // EF BB BF, a line feed, then one LF-terminated line per entry.
  std::string bytes() const;

 private:
  std::vector<IniEntry> entries_;
  std::optional<std::string> currentGroup_;
};

// Reads and parses a file of at most maxBytes; nothing for a missing, unreadable or larger file.
std::optional<IniFile> loadIniFile(Files& files, const std::string& path, std::size_t maxBytes);

}  // namespace tilvora
