// progress.cpp -- reading and writing the level states.
#include "store/progress.h"

#include <optional>

#include "store/atomic_file.h"

namespace tilvora {

namespace {

constexpr const char* ScoresFileName = "Tilvora.scores";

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

std::optional<LevelState> stateOfLine(std::string_view line) {
  if (line == "0") return LevelState::Locked;
  if (line == "1") return LevelState::Open;
  if (line == "2") return LevelState::Finished;
  return std::nullopt;
}

char digitOf(LevelState state) {
  switch (state) {
    case LevelState::Open:
      return '1';
    case LevelState::Finished:
      return '2';
    case LevelState::Locked:
      break;
  }
  return '0';
}

}  // namespace

LevelStates firstRunProgress() {
  LevelStates states;
  states.fill(LevelState::Locked);
  states[0] = LevelState::Open;
  return states;
}

LevelStates parseProgress(std::string_view bytes) {
  LevelStates states;
  bool damaged = false;
  for (LevelState& state : states) {
    const std::optional<LevelState> read = stateOfLine(takeLine(bytes));
    damaged = damaged || !read;
    state = read.value_or(LevelState::Locked);
  }
  // A damaged file must not shut the player out of the game; a file that says level 1 is locked
  // in so many words is taken at its word.
  if (damaged && states[0] == LevelState::Locked) states[0] = LevelState::Open;
  return states;
}

bool loadProgress(const std::string& dir, LevelStates& states) {
  const std::optional<std::string> bytes = readFileLimited(dir + ScoresFileName, ProgressFileLimit);
  if (!bytes) {
    states = firstRunProgress();
    return false;
  }
  states = parseProgress(*bytes);
  return true;
}

std::string formatProgress(const LevelStates& states) {
  std::string out;
  for (LevelState state : states) {
    out.push_back(digitOf(state));
    out.push_back('\n');
  }
  return out;
}

bool saveProgress(const std::string& dir, const LevelStates& states) {
  return writeFileAtomically(dir + ScoresFileName, formatProgress(states));
}

}  // namespace tilvora
