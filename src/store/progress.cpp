// progress.cpp -- reading and writing the level states.
#include "store/progress.h"

#include <optional>

namespace tilvora {

namespace {

// Takes one line off the front of rest; past the end every line is empty.
std::string_view takeLine(std::string_view& rest) {
  const std::size_t end = rest.find_first_of("\r\n");
  if (end == std::string_view::npos) {
    const std::string_view line = rest;
    rest = {};
    return line;
  }
  const std::string_view line = rest.substr(0, end);
  const bool crlf = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
  rest.remove_prefix(end + (crlf ? 2 : 1));
  return line;
}

std::optional<StoredLevel> levelOfLine(std::string_view line) {
  if (line == "0") return StoredLevel::Locked;
  if (line == "1") return StoredLevel::Open;
  if (line == "2") return StoredLevel::Finished;
  return std::nullopt;
}

// A value that is none of the three still writes a valid line: locked.
char digitOf(StoredLevel level) {
  switch (level) {
    case StoredLevel::Open:
    case StoredLevel::Finished:
      return static_cast<char>(level);
    case StoredLevel::Locked:
      break;
  }
  return '0';
}

}  // namespace

StoredLevels firstRunProgress() {
  StoredLevels levels;
  levels.fill(StoredLevel::Locked);
  levels[0] = StoredLevel::Open;
  return levels;
}

StoredLevels parseProgress(std::string_view bytes) {
  StoredLevels levels;
  for (StoredLevel& level : levels)
    level = levelOfLine(takeLine(bytes)).value_or(StoredLevel::Locked);
  // No file, damaged or not, may shut the player out of the game: the first level is always there
  // to be played.
  if (levels[0] == StoredLevel::Locked) levels[0] = StoredLevel::Open;
  return levels;
}

StoredLevels furtherProgress(const StoredLevels& a, const StoredLevels& b) {
  auto rank = [](StoredLevel s) {
    return s == StoredLevel::Finished ? 2 : s == StoredLevel::Open ? 1 : 0;
  };
  StoredLevels out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = rank(a[i]) >= rank(b[i]) ? a[i] : b[i];
  return out;
}

FileLoad loadProgress(Files& files, const std::string& dir, StoredLevels& levels) {
  const FileBytes file = readPlayerFile(files, dir + ProgressFileName, ProgressFileLimit);
  if (!file) {
    levels = firstRunProgress();
    return {file.failure};
  }
  levels = parseProgress(file.bytes);
  return {};
}

std::string formatProgress(const StoredLevels& levels) {
  std::string out;
  for (StoredLevel level : levels) {
    out.push_back(digitOf(level));
    out.push_back('\n');
  }
  return out;
}

PlayerFileSave saveProgress(Files& files, const std::string& dir, StoredLevels& levels) {
  return savePlayerFile(
      files, dir, ProgressFileName, ProgressFileLimit,
      [&levels](const std::string& onDisk) {
        levels = furtherProgress(levels, parseProgress(onDisk));
      },
      [&levels] { return formatProgress(levels); });
}

}  // namespace tilvora
