// platform_contract_test.cpp -- one set of expectations run against the fake platform and the SDL
// platform, so that the fake the whole-game tests stand on cannot drift from the real one. The
// cases are grouped by the role of the seam they hold for, one suite each: files (files,
// directories, the log file, reading at offsets, archives), host (the environment, the clock, the
// date, the seed, the system figures), video (screens), pictures (sprites, images and text),
// sounds, and input (the focus keys, taps and game controllers), each run on both platforms.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "assets/manifest.h"
#include "fake/fake_platform.h"
#include "platform/sdl_platform.h"
#include "support/sdl_dummy.h"
#include "support/zip_builder.h"

namespace tilvora {

// GoogleTest finds this through the namespace of KeyPress, so it stands outside the unnamed
// namespace below; a failed comparison of key lists then prints lines like "key 3 shift" instead
// of raw bytes.
void PrintTo(const KeyPress& k, std::ostream* os) {
  *os << "key " << static_cast<int>(k.key) << (k.shift ? " shift" : "") << (k.alt ? " alt" : "")
      << (k.repeat ? " repeat" : "");
}

namespace {

using Bytes = std::vector<std::uint8_t>;
// The largest size there is, for reads that want the whole file. As a cap it also tests the
// reader: adding one to it wraps round to 0, and setting aside that much memory beforehand cannot
// work.
constexpr std::size_t Unlimited = std::numeric_limits<std::size_t>::max();

// A name no one else sets, for the environment cases.
constexpr const char* OwnVariable = "TILVORA_CONTRACT_VALUE";

// Reads the real disk directly and not through a Platform, because the fonts and sounds it loads
// are needed on the fake side too. A file that cannot be opened gives empty Bytes, so callers
// first check that the file exists or that the result is not empty.
Bytes readDisk(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A PNG of one colour, written by SDL_image into memory.
Bytes solidPng(int w, int h) {
  // The surface has SDL's default pitch and masks for 32-bit RGBA; SDL_MapRGBA below packs the
  // colour in the layout of this very surface.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
  // SDL_RWFromMem writes into a fixed block that cannot grow, so the room is set aside first: the
  // raw pixels plus 4096 bytes for what PNG adds. A 5 by 4 picture gets 5 * 4 * 4 + 4096 = 4176
  // bytes.
  Bytes out(static_cast<std::size_t>(w * h * 4 + 4096));
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  // The last argument 0 leaves rw open after the save, since its position is still needed on the
  // next line.
  IMG_SavePNG_RW(s, rw, 0);
  // The write position after the save is the length of the PNG. The vector is cut to it, so that
  // callers pass on no unused zero bytes behind the picture.
  out.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

// What differs between the two platforms under test: how a test sets the scene around them.
// Everything a case checks goes through the Platform interface itself.
class FakeSide {
 public:
  // SideNames hands this to GoogleTest, which makes it part of the suite's name, as in
  // FilesContract/Fake.
  static constexpr const char* Name = "Fake";
  // The scratch directory has to exist before a case puts its first file there; on the other side
  // mkdtemp makes it.
  FakeSide() { fake_.putDirectory(scratch()); }
  Platform platform() { return fake_.roles(); }
  std::string scratch() const { return "/scratch/"; }
  void putFile(const std::string& path, std::string_view bytes) { fake_.putFile(path, bytes); }
  // The mode is given as 0755 to match what SdlSide asks of mkdir, so that a case starts from the
  // same directory bits on both sides.
  void putDirectory(const std::string& path) { fake_.putDirectory(path, 0755); }
  void setMode(const std::string& path, unsigned mode) { fake_.setMode(path, mode); }
  void enterDirectory(const std::string& dir) { fake_.workingDirectory = dir; }
  // A null value removes the variable while an empty string stores an empty one. The two must stay
  // apart, as the environment case checks both.
  void setVariable(const char* name, const char* value) {
    if (value) {
      fake_.environmentValues[name] = value;
    } else {
      fake_.environmentValues.erase(name);
    }
  }
  // The limit stays in force until unlimitFileSize() resets it, and stands in for the RLIMIT_FSIZE
  // that SdlSide sets.
  void limitFileSize(std::size_t bytes) { fake_.fileSizeLimit = bytes; }
  void unlimitFileSize() { fake_.fileSizeLimit.reset(); }
  void setUmask(unsigned mask) { fake_.umask = mask; }
  // Permission bits stop the owner (on a real disk they do not stop root).
  bool permissionsHold() const { return true; }

  // Input: the fake has no devices, only what they show.
  void pressKey(const KeyPress& press) { fake_.keyPresses.push_back(press); }
  // The fake's list holds KeyPress values, which are named already, so a key without a name leaves
  // nothing to add. The case then expects the same list from both sides.
  void pressOtherKey() {}
  // Only the flag changes here. holdPad() and pushStick() look at it, so that without a controller
  // they do nothing, as SdlSide does while pad_ is null.
  bool plugPad() {
    padPlugged_ = true;
    return true;
  }
  // Nothing to show: a stick that the platform must ignore leaves the fake's snapshot as it was.
  void plugUnknownStick() {}
  void holdPad(PadButton button) {
    if (padPlugged_) fake_.input.pad.buttons[static_cast<int>(button)] = true;
  }
  // Like a button, a stick pushed with no controller plugged in must not reach the snapshot, or
  // the neutral readings in the case would fail.
  void pushStick(int x, int y) {
    if (!padPlugged_) return;
    fake_.input.pad.stickX = x;
    fake_.input.pad.stickY = y;
  }
  // The whole pad goes back to its default state, so buttons held and a stick pushed at that
  // moment do not outlive the controller.
  void unplugPad() {
    padPlugged_ = false;
    fake_.input.pad = {};
  }
  // A press and its release, both before the next reading.
  void tapKey(KeyName key) { fake_.input.keysTapped[static_cast<int>(key)] = true; }
  // Sets only the state of being down and leaves keysTapped alone: a key still held at the reading
  // is not a tap.
  void holdKey(KeyName key) { fake_.input.keys[static_cast<int>(key)] = true; }
  void releaseKey(KeyName key) { fake_.input.keys[static_cast<int>(key)] = false; }
  void tapLeft() { fake_.input.leftTapped = true; }
  // Left empty because a right click must not show as leftTapped.
  void tapRight() {}

 private:
  FakePlatform fake_;
  // Whether a controller is plugged in; plugPad() sets it and unplugPad() clears it.
  bool padPlugged_ = false;
};

// Sets the scene on the real system: files in a temporary directory, and events and virtual
// joysticks given to SDL. The umask, working directory, environment and file size limit belong to
// the whole process, so whatever a case changes would leak into the next one; the destructor puts
// them back.
class SdlSide {
 public:
  static constexpr const char* Name = "Sdl";
  SdlSide() {
    // Kept when already set, so that the same cases run under Xvfb with the X11 driver.
    test::useSdlDummy();
    // mkdtemp replaces the six X characters in place, so it needs a string it may write to. root_
    // is set only when the directory was really made.
    std::string pattern = testing::TempDir() + "tilvora_contract_XXXXXX";
    if (::mkdtemp(pattern.data())) root_ = pattern;
    // Remembered because a case may enter the scratch directory, which the destructor deletes.
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) cwd_ = cwd;
    // The usual umask, whatever the shell that started the tests has.
    savedUmask_ = ::umask(022);
  }
  // The order matters. The joysticks are closed while sdl_ still exists, as members are destroyed
  // after this body; the process leaves the scratch directory before it is removed; and
  // permissions are given back before the removal, which they could otherwise stop.
  ~SdlSide() {
    ::umask(savedUmask_);
    unplugPad();
    if (unknownStick_) SDL_JoystickClose(unknownStick_);
    // Returns at once when no limit is set, so it also serves a case that ended before lifting its
    // own.
    unlimitFileSize();
    if (!cwd_.empty() && ::chdir(cwd_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << cwd_;
    ::unsetenv(OwnVariable);
    // Every call below takes the error code instead of throwing, since an exception leaving a
    // destructor would end the whole test program.
    std::error_code ec;
    // Cases leave entries such as a directory of mode 0300, which cannot be listed. The body runs
    // before increment() steps into a directory, so the owner's rights are back in time for the
    // walk to go inside. root_ itself is not visited, so a case that narrows its mode has to
    // restore it.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(root_, ec);
  }
  // A copy would close the same joysticks and delete the same directory a second time.
  SdlSide(const SdlSide&) = delete;
  SdlSide& operator=(const SdlSide&) = delete;

  Platform platform() { return sdl_.roles(); }
  std::string scratch() const { return root_ + "/"; }
  void putFile(const std::string& path, std::string_view bytes) {
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // the platform under test sees all its bytes.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void putDirectory(const std::string& path) { ::mkdir(path.c_str(), 0755); }
  // chmod is not subject to the umask, so a case gets exactly the bits it names, even under umask
  // 077.
  void setMode(const std::string& path, unsigned mode) { ::chmod(path.c_str(), mode); }
  void enterDirectory(const std::string& dir) {
    if (::chdir(dir.c_str()) != 0) ADD_FAILURE() << "cannot enter " << dir;
  }
  void setVariable(const char* name, const char* value) {
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Writes past the limit must fail with an error the platform can report. The limit covers the
  // whole process, the test program's own output files included, so cases keep their results in
  // variables and check them only after unlimitFileSize().
  void limitFileSize(std::size_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process; ignored, the write past the limit fails with EFBIG
    // instead. This has to come before the limit is set.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved_;
    // Only the soft limit goes down. The hard one stays, so an ordinary user may raise the soft
    // limit again afterwards.
    tiny.rlim_cur = bytes;
    limited_ = ::setrlimit(RLIMIT_FSIZE, &tiny) == 0;
  }
  // Does nothing unless a limit was really set, because saved_ and previousHandler_ mean something
  // only then.
  void unlimitFileSize() {
    if (!limited_) return;
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    // The handler comes back after the limit is gone, so that no write between the two steps can
    // meet the default action.
    std::signal(SIGXFSZ, previousHandler_);
    limited_ = false;
  }
  void setUmask(unsigned mask) { ::umask(mask); }
  // Permission bits do not stop root, so cases that rely on a refusal ask this first and skip
  // themselves.
  bool permissionsHold() const { return ::geteuid() != 0; }

  // Input: key presses as SDL's events, controllers as SDL's virtual joysticks.
  void pressKey(const KeyPress& press) {
    // Shift and Alt go out as their left-hand modifier bits: a press with shift alone carries
    // KMOD_LSHIFT and one with neither carries 0. The platform has to turn the bits back into the
    // two flags for the lists to compare equal.
    pushKey(scancodeOf(press.key),
            static_cast<Uint16>((press.shift ? KMOD_LSHIFT : 0) | (press.alt ? KMOD_LALT : 0)),
            press.repeat);
  }
  // A key the platform has no name for.
  void pressOtherKey() { pushKey(SDL_SCANCODE_VOLUMEUP, KMOD_NONE, false); }
  // Attaching gives a device index, negative on failure. The joystick is also opened here, because
  // SDL sets virtual buttons and axes through an open handle.
  bool plugPad() {
    padIndex_ = attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    pad_ = padIndex_ >= 0 ? SDL_JoystickOpen(padIndex_) : nullptr;
    return pad_ != nullptr;
  }
  // A flight stick has no game controller mapping. Its button 0 is held down on purpose: a
  // platform that read this device by mistake would show a pressed button, and the neutral check
  // would fail.
  void plugUnknownStick() {
    const int index = attach(SDL_JOYSTICK_TYPE_FLIGHT_STICK);
    unknownStick_ = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (unknownStick_) SDL_JoystickSetVirtualButton(unknownStick_, 0, 1);
  }
  void holdPad(PadButton button) {
    // The value of a PadButton picks the entry, so the list must stay in the order of that
    // enumeration: a button added or moved there needs the same change here, or a case would hold
    // down the wrong one.
    constexpr SDL_GameControllerButton buttons[] = {
        SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN,
        SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
        SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_START,     SDL_CONTROLLER_BUTTON_BACK};
    // A virtual game controller's buttons and axes are numbered as SDL numbers them.
    if (pad_) SDL_JoystickSetVirtualButton(pad_, buttons[static_cast<int>(button)], 1);
  }
  // The values are raw axis positions and must fit a Sint16, from -32768 to 32767, because the
  // casts below cut off anything larger.
  void pushStick(int x, int y) {
    if (!pad_) return;
    SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
    SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
  }
  // Safe to call twice: pad_ is null after the first time, and padIndex_ is used only while pad_
  // is set. The handle is closed before the device is detached.
  void unplugPad() {
    if (!pad_) return;
    SDL_JoystickClose(pad_);
    pad_ = nullptr;
    SDL_JoystickDetachVirtual(padIndex_);
  }
  // Both events wait in SDL's queue until the platform reads its input, so the press and the
  // release fall between two readings.
  void tapKey(KeyName key) {
    holdKey(key);
    releaseKey(key);
  }
  void holdKey(KeyName key) { pushGameKey(key, SDL_KEYDOWN); }
  void releaseKey(KeyName key) { pushGameKey(key, SDL_KEYUP); }
  void tapLeft() { tapButton(SDL_BUTTON_LEFT); }
  void tapRight() { tapButton(SDL_BUTTON_RIGHT); }

 private:
  // Builds the event for a key going down or up. The state must agree with the type, and the key
  // symbol is looked up from the scancode so that a reader may go by either one.
  static void pushGameKey(KeyName key, Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancodeOf(key);
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    SDL_PushEvent(&e);
  }
  // A click is two events, down and then up, queued together so that the next reading finds the
  // button already released.
  static void tapButton(Uint8 button) {
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = button;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      SDL_PushEvent(&e);
    }
  }
  // Pushes only the press, with its modifiers and repeat flag; no release follows, as key presses
  // are taken from the events of keys going down.
  static void pushKey(SDL_Scancode code, Uint16 mod, bool repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  // Makes a virtual joystick and returns its device index, or a negative number on failure. It has
  // as many axes and buttons as SDL's game controller knows, so the numbers used in holdPad() and
  // pushStick() exist on it.
  static int attach(SDL_JoystickType type) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(type);
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Tilvora contract pad";
    return SDL_JoystickAttachVirtualEx(&desc);
  }

  // As a member it is built before the constructor's body runs, and it outlives the destructor's
  // body, which closes the joysticks.
  SdlPlatform sdl_;
  mode_t savedUmask_ = 022;
  SDL_Joystick* pad_ = nullptr;
  // Device index of the controller, needed to detach it; it has a meaning only while pad_ is not
  // null.
  int padIndex_ = -1;
  SDL_Joystick* unknownStick_ = nullptr;
  // The scratch directory without its closing slash; scratch() adds that.
  std::string root_;
  std::string cwd_;
  // The limits before limitFileSize() changed them, valid while limited_ is true.
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_DFL;
  // True between a limit that took hold and its removal.
  bool limited_ = false;
};

// The base of every suite below. GoogleTest builds a new fixture for each case, and with it a new
// side, so each case starts from an empty scratch directory and a platform with nothing opened or
// loaded. Cases write this->side and this->at() because the base depends on the template
// parameter, and a bare name would not be looked up in it.
template <typename Side>
class Contract : public testing::Test {
 protected:
  // One object serves every role on either side; each case reaches it through the roles it is
  // about (and those it needs to set the scene), so that it runs against that role alone.
  Files& files() { return side.platform().files; }
  Host& host() { return side.platform().host; }
  Video& video() { return side.platform().video; }
  Pictures& pictures() { return side.platform().pictures; }
  Sounds& sounds() { return side.platform().sounds; }
  Input& input() { return side.platform().input; }
  // Joins without adding a slash, since scratch() ends in one on both sides. The name may have
  // several parts, such as "missing/five".
  std::string at(const std::string& name) const { return side.scratch() + name; }
  // A directory that cannot be listed comes back as an empty list, the same as an empty one. Cases
  // that need the difference call listDirectory() themselves.
  std::vector<std::string> listed(const std::string& dir) {
    std::vector<std::string> names =
        files().listDirectory(dir).value_or(std::vector<std::string>{});
    // The system gives directory entries in no particular order, so they are sorted before being
    // compared with a written list.
    std::sort(names.begin(), names.end());
    return names;
  }
  // A failed read gives a text of its own, so that an unreadable file is not taken for an empty
  // one.
  std::string contents(const std::string& path) {
    FileBytes file = files().readFile(path, Unlimited);
    return file ? file.bytes : "(unreadable)";
  }

  // Owned by the fixture, so the scene it sets is taken down when the case ends.
  Side side;
};

// GoogleTest calls GetName for each type of the suite. Without it the suites would be told apart
// by number only, as in FilesContract/0.
struct SideNames {
  template <typename Side>
  static std::string GetName(int) {
    return Side::Name;
  }
};

using Sides = testing::Types<FakeSide, SdlSide>;
// One empty class for each role gives each its own suite name, so a filter such as
// FilesContract/Sdl.* runs one role on one side. The registration after each class makes every
// case in it run once per type in Sides.
template <typename Side>
class FilesContract : public Contract<Side> {};
TYPED_TEST_SUITE(FilesContract, Sides, SideNames);
template <typename Side>
class HostContract : public Contract<Side> {};
TYPED_TEST_SUITE(HostContract, Sides, SideNames);
template <typename Side>
class VideoContract : public Contract<Side> {};
TYPED_TEST_SUITE(VideoContract, Sides, SideNames);
template <typename Side>
class PicturesContract : public Contract<Side> {};
TYPED_TEST_SUITE(PicturesContract, Sides, SideNames);
template <typename Side>
class SoundsContract : public Contract<Side> {};
TYPED_TEST_SUITE(SoundsContract, Sides, SideNames);
template <typename Side>
class InputContract : public Contract<Side> {};
TYPED_TEST_SUITE(InputContract, Sides, SideNames);

// --- files ---

TYPED_TEST(FilesContract, WholeFileReadsAreCappedAndSayWhyTheyFail) {
  Files& p = this->files();
  this->side.putFile(this->at("five"), "hello");
  this->side.putFile(this->at("empty"), "");
  this->side.putDirectory(this->at("dir"));
  // A cap of 5 just fits "hello" and a cap of 4 is one short. A path through something missing,
  // and a file's name with a slash after it, both count as Missing, while a directory is there but
  // is NotAFile.
  const struct {
    std::string path;
    std::size_t cap;
    ReadFailure failure;
  } cases[] = {
      {this->at("five"), 5, ReadFailure::None},
      {this->at("five"), 4, ReadFailure::TooLarge},
      {this->at("empty"), 0, ReadFailure::None},
      {this->at("missing"), 100, ReadFailure::Missing},
      {this->at("missing/five"), 100, ReadFailure::Missing},
      {this->at("five/"), 100, ReadFailure::Missing},
      {this->at("dir"), 100, ReadFailure::NotAFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " capped at " + std::to_string(c.cap));
    const FileBytes file = p.readFile(c.path, c.cap);
    EXPECT_EQ(file.failure, c.failure);
    // The truth of a FileBytes must agree with its failure, because callers test the object alone.
    EXPECT_EQ(static_cast<bool>(file), c.failure == ReadFailure::None);
  }
  EXPECT_EQ(p.readFile(this->at("five"), 5).bytes, "hello");
  // Too large means nothing at all is handed over, unlike readFileStart(), which gives the part
  // that fits.
  EXPECT_TRUE(p.readFile(this->at("five"), 4).bytes.empty());
}

TYPED_TEST(FilesContract, FileStartsAreReadUpToTheCapAndSayWhetherMoreFollow) {
  Files& p = this->files();
  this->side.putFile(this->at("five"), "hello");
  this->side.putFile(this->at("empty"), "");
  this->side.putDirectory(this->at("dir"));
  // cut is true just when bytes remain past the cap: "hello" capped at 4 gives "hell" and true,
  // capped at 5 all of it and false. So filling the cap does not prove that more follows; the
  // reader has to look further. Capped at 0, the empty file is not cut but "hello" is.
  const struct {
    std::string path;
    std::size_t cap;
    ReadFailure failure;
    std::string bytes;
    bool cut;
  } cases[] = {
      {this->at("five"), 5, ReadFailure::None, "hello", false},
      {this->at("five"), 100, ReadFailure::None, "hello", false},
      {this->at("five"), 4, ReadFailure::None, "hell", true},
      {this->at("five"), 0, ReadFailure::None, "", true},
      {this->at("empty"), 0, ReadFailure::None, "", false},
      {this->at("five"), Unlimited, ReadFailure::None, "hello", false},
      {this->at("missing"), 100, ReadFailure::Missing, "", false},
      {this->at("dir"), 100, ReadFailure::NotAFile, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " capped at " + std::to_string(c.cap));
    const FileBytes file = p.readFileStart(c.path, c.cap);
    EXPECT_EQ(file.failure, c.failure);
    EXPECT_EQ(file.bytes, c.bytes);
    EXPECT_EQ(file.cut, c.cut);
  }
}

// New files take 0666 less the umask; a file that is replaced keeps its own bits.
TYPED_TEST(FilesContract, NewFilesHonourTheUmaskAndReplacedOnesKeepTheirMode) {
  Files& p = this->files();
  // Each mask gives another result: 0666 less 022 is 0644, less 077 is 0600, less 002 is 0664 and
  // less 027 is 0640. A fixed mode in the platform could match only one of them.
  for (unsigned mask : {022u, 077u, 002u, 027u}) {
    SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << mask);
    this->side.setUmask(mask);
    // The number is written in decimal, so 022 gives the tag "18". It only has to keep the names
    // of the four rounds apart.
    const std::string tag = std::to_string(mask);
    ASSERT_TRUE(p.writeFileAtomically(this->at("new" + tag), "n"));
    EXPECT_EQ(p.pathInfo(this->at("new" + tag)).mode, 0666u & ~mask);
    EXPECT_NE(p.createLineFile(this->at("log" + tag)).file, nullptr);
    EXPECT_EQ(p.pathInfo(this->at("log" + tag)).mode, 0666u & ~mask);

    // Under umask 077 a new file would get 0600, so an old file of mode 0664 shows whether the
    // replacement takes the old file's bits or the umask's.
    for (unsigned mode : {0600u, 0640u, 0664u}) {
      const std::string old = this->at("old" + tag + "-" + std::to_string(mode));
      this->side.putFile(old, "old");
      this->side.setMode(old, mode);
      ASSERT_TRUE(p.writeFileAtomically(old, "new"));
      EXPECT_EQ(this->contents(old), "new");
      EXPECT_EQ(p.pathInfo(old).mode, mode) << "replaced";
      // Set again so that the line file check below starts from the right mode even if the
      // replacement above got it wrong.
      this->side.setMode(old, mode);
      EXPECT_TRUE(p.createLineFile(old).nameTaken);
      EXPECT_EQ(this->contents(old), "new") << "a line file never empties one that is there";
      EXPECT_EQ(p.pathInfo(old).mode, mode);
    }
  }
  // Back to the value SdlSide starts with, for whatever else runs in this fixture.
  this->side.setUmask(022);
}

// A file the player made read-only stays as it is, as a file opened for writing would.
TYPED_TEST(FilesContract, AReadOnlyFileIsNotReplaced) {
  if (!this->side.permissionsHold())
    GTEST_SKIP() << "running as root, whom permission bits do not stop: only an ordinary user can "
                    "see them hold";
  Files& p = this->files();
  const std::string path = this->at("Tilvora.prefs");
  this->side.putFile(path, "frozen\n");
  this->side.setMode(path, 0444);
  // Moving a finished file over this name needs write permission on the directory only, which the
  // scratch directory has. The refusal therefore depends on the platform looking at the bits of
  // the old file itself.
  EXPECT_FALSE(p.writeFileAtomically(path, "new"));
  EXPECT_EQ(this->contents(path), "frozen\n");
  EXPECT_EQ(p.pathInfo(path).mode, 0444u);
  // A refused write must not leave a temporary file beside the old one either.
  EXPECT_EQ(this->listed(this->side.scratch()), std::vector<std::string>{"Tilvora.prefs"});
}

TYPED_TEST(FilesContract, RemovingAFileTakesOnlyThatName) {
  Files& p = this->files();
  this->side.putFile(this->at(".Tilvora.prefs.a1B2c3"), "half");
  this->side.putFile(this->at("Tilvora.prefs"), "whole");
  this->side.putDirectory(this->at("dir"));
  EXPECT_TRUE(p.removeFile(this->at(".Tilvora.prefs.a1B2c3")));
  EXPECT_FALSE(p.removeFile(this->at(".Tilvora.prefs.a1B2c3"))) << "already gone";
  // The directory is empty, so a general removal would succeed; this call must take files only.
  EXPECT_FALSE(p.removeFile(this->at("dir")));
  EXPECT_FALSE(p.removeFile(this->at("missing")));
  EXPECT_EQ(this->listed(this->side.scratch()), (std::vector<std::string>{"Tilvora.prefs", "dir"}));
}

TYPED_TEST(FilesContract, AtomicWritesCreateAndReplaceLeavingNothingElse) {
  Files& p = this->files();
  const std::string path = this->at("Tilvora.prefs");
  ASSERT_TRUE(p.writeFileAtomically(path, "first\n"));
  EXPECT_EQ(this->contents(path), "first\n");
  // The file is replaced by a longer text and then by an empty one: bytes left over from the
  // earlier contents would show in either step.
  ASSERT_TRUE(p.writeFileAtomically(path, "second, longer\n"));
  EXPECT_EQ(this->contents(path), "second, longer\n");
  ASSERT_TRUE(p.writeFileAtomically(path, ""));
  EXPECT_EQ(this->contents(path), "");
  EXPECT_EQ(this->listed(this->side.scratch()), std::vector<std::string>{"Tilvora.prefs"})
      << "no temporary file may be left behind";
  const PathInfo info = p.pathInfo(path);
  EXPECT_EQ(info.kind, PathKind::File);
  // 0666 less the umask 022 that SdlSide sets for every case. A temporary file made by mkstemp has
  // 0600, so the mode has to be set before the file takes its name.
  EXPECT_EQ(info.mode, 0644u) << "an ordinary user data file";
}

TYPED_TEST(FilesContract, FailedAtomicWritesLeaveTheOldFileWhole) {
  Files& p = this->files();
  const std::string path = this->at("Tilvora.scores");
  this->side.putFile(path, "old contents\n");

  // A write that fails half-way (disk full, file size limit).
  this->side.limitFileSize(16);
  // The 100 bytes meet the limit of 16 after some were written. The result is kept for later,
  // because a failed check here would print its message while the limit still covers the whole
  // process.
  const bool cut = static_cast<bool>(p.writeFileAtomically(path, std::string(100, '2')));
  this->side.unlimitFileSize();
  EXPECT_FALSE(cut);
  EXPECT_EQ(this->contents(path), "old contents\n");
  EXPECT_EQ(this->listed(this->side.scratch()).size(), 1u) << "the temporary file is removed";

  // A directory in the way, a directory that does not exist, a name without a file part.
  this->side.putDirectory(this->at("in the way"));
  EXPECT_FALSE(p.writeFileAtomically(this->at("in the way"), "x"));
  EXPECT_EQ(p.pathInfo(this->at("in the way")).kind, PathKind::Directory);
  EXPECT_FALSE(p.writeFileAtomically(this->at("missing/file"), "x"));
  // The path ends in a slash and so names no file to write.
  EXPECT_FALSE(p.writeFileAtomically(this->side.scratch(), "x"));
  EXPECT_EQ(this->listed(this->side.scratch()),
            (std::vector<std::string>{"Tilvora.scores", "in the way"}));
}

TYPED_TEST(FilesContract, RelativePathsStartInTheWorkingDirectory) {
  Files& p = this->files();
  this->side.enterDirectory(this->side.scratch());
  ASSERT_TRUE(p.writeFileAtomically("plain.txt", "abc"));
  // Read back once by the full path and once by the relative one: the first shows that the file
  // landed in the scratch directory, the second that reading resolves names in the same way.
  EXPECT_EQ(this->contents(this->at("plain.txt")), "abc");
  EXPECT_EQ(this->contents("plain.txt"), "abc");
  EXPECT_EQ(p.pathInfo(this->at("plain.txt")).mode, 0644u);
  EXPECT_TRUE(p.createDirectory("sub"));
  EXPECT_EQ(p.pathInfo(this->at("sub")).kind, PathKind::Directory);
}

TYPED_TEST(FilesContract, DirectoriesAreMadeOneAtATimeForTheOwnerOnly) {
  Files& p = this->files();
  EXPECT_TRUE(p.createDirectory(this->at("a")));
  // A slash at the end and a space in the name are both allowed. The parent "a" was made by the
  // line before, since only the last part of a path is created.
  EXPECT_TRUE(p.createDirectory(this->at("a/b c/")));
  for (const char* dir : {"a", "a/b c"}) {
    const PathInfo info = p.pathInfo(this->at(dir));
    EXPECT_EQ(info.kind, PathKind::Directory) << dir;
    EXPECT_EQ(info.mode, 0700u) << dir;
  }
  EXPECT_FALSE(p.createDirectory(this->at("a"))) << "it exists";
  EXPECT_FALSE(p.createDirectory(this->at("x/y"))) << "its parent is missing";
  this->side.putFile(this->at("file"), "f");
  EXPECT_FALSE(p.createDirectory(this->at("file"))) << "a file has the name";
}

// An unwritable save directory and an unreadable file, as an ordinary player meets them.
TYPED_TEST(FilesContract, PermissionBitsStopTheOwner) {
  if (!this->side.permissionsHold())
    GTEST_SKIP() << "running as root, whom permission bits do not stop: only an ordinary user can "
                    "see them hold";
  Files& p = this->files();
  const std::string path = this->at("Tilvora.prefs");
  this->side.putFile(path, "old contents\n");
  this->side.putDirectory(this->at("dir"));
  // Write permission without read: the contents are closed to the owner, but the mode can still be
  // told, as that needs no right to read the file.
  this->side.setMode(path, 0200);
  EXPECT_EQ(p.readFile(path, 100).failure, ReadFailure::Unreadable);
  EXPECT_EQ(p.pathInfo(path).mode, 0200u);
  this->side.setMode(path, 0644);

  // With 0500 the directory can be entered and listed, but no name can be added or changed in it.
  // The old file is itself writable at 0644 and still cannot be replaced, because the new one
  // needs an entry of its own.
  this->side.setMode(this->side.scratch(), 0500);
  EXPECT_FALSE(p.writeFileAtomically(path, "new"));
  EXPECT_FALSE(p.writeFileAtomically(this->at("other"), "new"));
  EXPECT_FALSE(p.createDirectory(this->at("sub")));
  EXPECT_EQ(p.createLineFile(this->at("Log.log")).file, nullptr);
  // The words are the system's own for EACCES, so the fake has to give exactly the same text.
  EXPECT_EQ(p.canWriteIn(this->side.scratch()).failure, "Permission denied");
  // Restored before the checks that follow, and because the clean-up of SdlSide gives rights back
  // only to what lies below this directory.
  this->side.setMode(this->side.scratch(), 0700);
  EXPECT_EQ(this->contents(path), "old contents\n");
  EXPECT_EQ(this->listed(this->side.scratch()), (std::vector<std::string>{"Tilvora.prefs", "dir"}));

  // Write and enter but no read: names inside could be used, yet they cannot be listed. The result
  // must be no list rather than an empty one.
  this->side.setMode(this->at("dir"), 0300);
  EXPECT_FALSE(p.listDirectory(this->at("dir")).has_value());
}

TYPED_TEST(FilesContract, PathInfoAndListingTellFilesFromDirectories) {
  Files& p = this->files();
  this->side.putFile(this->at("b.language"), "12345");
  this->side.putFile(this->at("a.flag"), "");
  this->side.putDirectory(this->at("c.language"));

  const PathInfo file = p.pathInfo(this->at("b.language"));
  EXPECT_EQ(file.kind, PathKind::File);
  EXPECT_EQ(file.size, 5);
  EXPECT_EQ(p.pathInfo(this->at("c.language")).kind, PathKind::Directory);
  EXPECT_EQ(p.pathInfo(this->side.scratch()).kind, PathKind::Directory);
  EXPECT_EQ(p.pathInfo(this->at("missing")).kind, PathKind::Missing);
  // A slash after the name asks for a directory, so a plain file of that name does not count as
  // found.
  EXPECT_EQ(p.pathInfo(this->at("b.language/")).kind, PathKind::Missing);

  EXPECT_EQ(this->listed(this->side.scratch()),
            (std::vector<std::string>{"a.flag", "b.language", "c.language"}));
  EXPECT_EQ(this->listed(this->at("c.language")), std::vector<std::string>{});
  EXPECT_FALSE(p.listDirectory(this->at("missing")).has_value());
  // Listing a file fails in the same way as listing a missing name, so neither can pass for an
  // empty directory.
  EXPECT_FALSE(p.listDirectory(this->at("b.language")).has_value());
}

TYPED_TEST(FilesContract, RandomAccessReadsOnlyInsideTheFile) {
  Files& p = this->files();
  this->side.putFile(this->at("pack"), "0123456789");
  this->side.putDirectory(this->at("dir"));
  std::unique_ptr<RandomAccessFile> file = p.openRandomAccess(this->at("pack"));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->size(), 10);
  // readAt() fills the whole span or fails. The file has 10 bytes: 4 from offset 6 end exactly at
  // 10, while 4 from offset 7 would need 11.
  Bytes out(4);
  ASSERT_TRUE(file->readAt(3, out));
  EXPECT_EQ(out, (Bytes{'3', '4', '5', '6'}));
  ASSERT_TRUE(file->readAt(6, out));
  EXPECT_EQ(out, (Bytes{'6', '7', '8', '9'}));
  EXPECT_FALSE(file->readAt(7, out)) << "past the end";
  EXPECT_FALSE(file->readAt(-1, out));
  // Nothing to read at the very end is still inside the file, so it succeeds; a test that refused
  // every offset equal to the size would fail here.
  EXPECT_TRUE(file->readAt(10, std::span<std::uint8_t>()));
  EXPECT_EQ(p.openRandomAccess(this->at("missing")), nullptr);
  EXPECT_EQ(p.openRandomAccess(this->at("dir")), nullptr);
}

TYPED_TEST(FilesContract, LineFilesAreMadeNewAndFlushedLineByLine) {
  Files& p = this->files();
  const std::string taken = this->at("Log 2026-12-14--11-48-20.log");
  this->side.putFile(taken, "an older run\n");
  const NewLineFile refused = p.createLineFile(taken);
  EXPECT_EQ(refused.file, nullptr);
  EXPECT_TRUE(refused.nameTaken);
  // Together with nameTaken, the reason is filled in as well, so a caller can report it without a
  // special case.
  EXPECT_FALSE(refused.failure.empty());
  EXPECT_EQ(this->contents(taken), "an older run\n") << "another run's log is left whole";

  const std::string path = this->at("Log 2026-12-14--11-48-20 (2).log");
  {
    NewLineFile made = p.createLineFile(path);
    ASSERT_NE(made.file, nullptr);
    EXPECT_FALSE(made.nameTaken);
    EXPECT_TRUE(made.file->writeLine("Tilvora"));
    EXPECT_TRUE(made.file->writeLine(""));
    EXPECT_TRUE(made.file->writeLine("TileSize: \t\t138"));
    // Read through the platform while the line file is still open, so it passes only if
    // writeLine() sends each line on to the file and does not wait for the close.
    EXPECT_EQ(this->contents(path), "Tilvora\n\nTileSize: \t\t138\n") << "before the close";
  }
  EXPECT_EQ(this->contents(path), "Tilvora\n\nTileSize: \t\t138\n");
  this->side.putDirectory(this->at("dir"));
  // A directory holding the name counts as taken. A missing parent, below, does not: another name
  // could help in the first case but not in the second.
  EXPECT_TRUE(p.createLineFile(this->at("dir")).nameTaken);
  const NewLineFile nowhere = p.createLineFile(this->at("missing/log"));
  EXPECT_EQ(nowhere.file, nullptr);
  EXPECT_FALSE(nowhere.nameTaken);
  EXPECT_FALSE(nowhere.failure.empty()) << "the system says why";
}

// A new file never replaces one: it takes the first free name, and a failed write leaves nothing.
TYPED_TEST(FilesContract, NewFilesTakeTheFirstFreeNameAndReplaceNothing) {
  Files& p = this->files();
  const std::string base = this->at("Tilvora 14-12-2026 11-48-20.bmp");
  // Number 1 is the plain name. For the others the last 4 characters, ".bmp", come off and the
  // number goes in before them, so 2 gives "Tilvora 14-12-2026 11-48-20 (2).bmp".
  auto pathFor = [&base](int n) {
    return n == 1 ? base : base.substr(0, base.size() - 4) + " (" + std::to_string(n) + ").bmp";
  };
  this->side.putFile(base, "first");
  // The 3 is the highest number that may be tried. Number 1 is on disk already, so two writes
  // succeed and the next finds all three names taken.
  const NewFile second = p.writeNewFile(pathFor, 3, "second");
  ASSERT_TRUE(second) << second.failure;
  EXPECT_EQ(second.path, pathFor(2));
  const NewFile third = p.writeNewFile(pathFor, 3, "third");
  ASSERT_TRUE(third) << third.failure;
  EXPECT_EQ(third.path, pathFor(3));
  const NewFile none = p.writeNewFile(pathFor, 3, "fourth");
  EXPECT_FALSE(none) << "every name is taken";
  EXPECT_EQ(this->contents(base), "first");
  EXPECT_EQ(this->contents(pathFor(2)), "second");
  EXPECT_EQ(this->contents(pathFor(3)), "third");
  EXPECT_EQ(p.pathInfo(pathFor(2)).mode, 0644u);

  this->side.limitFileSize(16);
  // Up to 5 names are allowed, so number 4 is free and the write starts. It fails at the limit of
  // 16 bytes, and the half-written fourth file has to go, which leaves 3.
  const NewFile cut = p.writeNewFile(pathFor, 5, std::string(100, 'x'));
  this->side.unlimitFileSize();
  EXPECT_FALSE(cut);
  EXPECT_FALSE(cut.failure.empty());
  EXPECT_EQ(this->listed(this->side.scratch()).size(), 3u) << "nothing is left of a failed write";
  EXPECT_FALSE(p.writeNewFile([this](int) { return this->at("missing/x.bmp"); }, 1, "x"));
}

// One holder at a time; letting go leaves no lock file behind.
TYPED_TEST(FilesContract, LockFilesHaveOneHolderAndGoWithTheLock) {
  Files& p = this->files();
  const std::string path = this->at("Tilvora.lock");
  {
    // The lock lives as long as this object, and the inner block ends it before the file is looked
    // for.
    const std::unique_ptr<FileLock> first = p.lockFile(path, 0);
    ASSERT_NE(first, nullptr);
    // Both requests come from the same process. POSIX record locks belong to the process and would
    // let the second one in, so the platform needs a kind of lock that also holds between two
    // openings of one process.
    EXPECT_EQ(p.lockFile(path, 20), nullptr) << "held by another";
  }
  EXPECT_EQ(p.pathInfo(path).kind, PathKind::Missing) << "no lock file stays";
  // The lock returned here is a temporary and is let go at the end of the statement, so the name
  // is free for the next step.
  EXPECT_NE(p.lockFile(path, 0), nullptr) << "free again";
  // A copy killed while it held the lock leaves the file: nobody holds its lock.
  this->side.putFile(path, "");
  {
    // The file alone does not mean the lock is held: a left-over one must be taken over, not
    // waited for.
    const std::unique_ptr<FileLock> again = p.lockFile(path, 0);
    EXPECT_NE(again, nullptr);
  }
  EXPECT_EQ(p.pathInfo(path).kind, PathKind::Missing) << "and it goes with the lock";
  EXPECT_EQ(p.lockFile(this->at("missing/Tilvora.lock"), 0), nullptr);
}

TYPED_TEST(FilesContract, WritableFoldersAndWhyNot) {
  Files& p = this->files();
  EXPECT_TRUE(p.canWriteIn(this->side.scratch()));
  this->side.putFile(this->at("file"), "f");
  // The slash makes this a folder path whose name belongs to a file. The expected texts here are
  // the system's messages for ENOTDIR, ENOENT and EEXIST, which the fake must word alike.
  const WriteResult file = p.canWriteIn(this->at("file") + "/");
  EXPECT_FALSE(file);
  EXPECT_EQ(file.failure, "Not a directory");
  EXPECT_EQ(p.canWriteIn(this->at("missing/")).failure, "No such file or directory");
  const WriteResult again = p.createDirectory(this->at("file"));
  EXPECT_TRUE(again.nameTaken);
  EXPECT_EQ(again.failure, "File exists");
}

TYPED_TEST(FilesContract, ALineFileThatCannotGrowKeepsWhatFittedAndGoesBad) {
  Files& p = this->files();
  const std::string path = this->at("full.log");
  std::unique_ptr<LineFile> log = p.createLineFile(path).file;
  ASSERT_NE(log, nullptr);
  // The limit is set after the file is made, so only the writing is hit. The results below are
  // kept in variables until it is lifted.
  this->side.limitFileSize(16);
  const bool first = log->writeLine("0123456789");
  // The first line takes 11 bytes with its newline, so of these 11 only 5 fit under the limit of
  // 16: the file ends in "abcde".
  const bool second = log->writeLine("abcdefghij");  // goes bad half-way
  const bool third = log->writeLine("x");
  this->side.unlimitFileSize();
  EXPECT_TRUE(first);
  EXPECT_TRUE(second) << "the failure shows at the next line";
  EXPECT_FALSE(third);
  // The limit is gone by now and there is room again, but a log with a piece missing must not go
  // on as if it were whole.
  EXPECT_FALSE(log->writeLine("y")) << "and stays";
  EXPECT_EQ(this->contents(path), "0123456789\nabcde");
}

// --- archives ---

TYPED_TEST(FilesContract, ZipArchivesReadFromBytesOrFromAFile) {
  Files& p = this->files();
  const Bytes zip =
      test::buildZip({{"en_GB.language", "[LANGUAGE FILE]\ntLangFileNAME = English\n"},
                      {"flags/", "", true},
                      {"en_GB.flag", std::string(300, 'f')}});
  // The same archive is put on disk as the one opened from memory, so the loop below can ask both
  // readers for identical answers.
  this->side.putFile(this->at("Tilvora.languages"), std::string(zip.begin(), zip.end()));
  this->side.putFile(this->at("not.zip"), "hello");
  this->side.putDirectory(this->at("dir"));

  std::unique_ptr<ArchiveReader> fromBytes = p.openArchiveBytes(zip);
  std::unique_ptr<ArchiveReader> fromFile = p.openArchiveFile(this->at("Tilvora.languages"));
  // The loop takes the entries in the order they were added. A reader is a cursor: readData()
  // belongs to the entry that next() returned last.
  for (ArchiveReader* archive : {fromBytes.get(), fromFile.get()}) {
    ASSERT_NE(archive, nullptr);
    std::optional<ArchiveEntry> language = archive->next();
    ASSERT_TRUE(language.has_value());
    EXPECT_EQ(language->name, "en_GB.language");
    EXPECT_FALSE(language->isDirectory);
    const auto text = archive->readData(1000);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(std::string(text->begin(), text->end()),
              "[LANGUAGE FILE]\ntLangFileNAME = English\n");
    std::optional<ArchiveEntry> folder = archive->next();
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(folder->isDirectory);
    std::optional<ArchiveEntry> flag = archive->next();
    ASSERT_TRUE(flag.has_value());
    EXPECT_EQ(flag->size, 300);
    // The entry has 300 bytes, so a cap of 299 is one too few and gives no data at all. The
    // refusal must not upset the reader, which then reports the end as usual.
    EXPECT_FALSE(archive->readData(299).has_value()) << "larger than the cap";
    EXPECT_FALSE(archive->next().has_value());
  }
  EXPECT_EQ(p.openArchiveBytes(Bytes{'h', 'e', 'l', 'l', 'o'}), nullptr);
  EXPECT_EQ(p.openArchiveBytes(Bytes{}), nullptr);
  // A ZIP's directory stands at its end. The first 10 bytes carry the right signature but no
  // directory, so checking the signature alone would wrongly accept them.
  EXPECT_EQ(p.openArchiveBytes(Bytes(zip.begin(), zip.begin() + 10)), nullptr);
  EXPECT_EQ(p.openArchiveFile(this->at("not.zip")), nullptr);
  EXPECT_EQ(p.openArchiveFile(this->at("missing")), nullptr);
  EXPECT_EQ(p.openArchiveFile(this->at("dir")), nullptr);
}

// --- environment, clock, date and seed ---

TYPED_TEST(HostContract, EnvironmentValuesAndTheHomeOfTheUser) {
  Host& p = this->host();
  this->side.setVariable(OwnVariable, "en_GB.UTF-8");
  EXPECT_EQ(p.environment(OwnVariable), "en_GB.UTF-8");
  this->side.setVariable(OwnVariable, "");
  EXPECT_EQ(p.environment(OwnVariable), "") << "set but empty is not unset";
  this->side.setVariable(OwnVariable, nullptr);
  // An unset variable comes back as no value, so a caller can tell it from the empty string
  // checked above.
  EXPECT_EQ(p.environment(OwnVariable), std::nullopt);

  const std::optional<std::string> home = p.passwordHome();
  ASSERT_TRUE(home.has_value());
  ASSERT_FALSE(home->empty());
  EXPECT_EQ(home->front(), '/') << "an absolute home, not one relative to the working directory";
  const std::string exe = p.executablePath();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe.front(), '/');
  // The path names the program's file, so it cannot end in a slash as a directory's might.
  EXPECT_NE(exe.back(), '/');
}

TYPED_TEST(HostContract, TheClockNeverRunsBackAndSleepsMoveItOn) {
  Host& p = this->host();
  std::uint64_t last = p.ticksMs();
  // Equal readings are allowed, since many fall within the same millisecond; only a step back is
  // wrong.
  for (int i = 0; i < 100; ++i) {
    const std::uint64_t now = p.ticksMs();
    EXPECT_GE(now, last);
    last = now;
  }
  p.sleepMs(20);
  // Counted from the last reading before the sleep, so the clock must have moved by at least the
  // 20 asked for. The fake has to advance its clock in sleepMs() for this to hold.
  EXPECT_GE(p.ticksMs(), last + 20);
  p.sleepMs(0);
  // A negative wait must return at once; turned into an unsigned number it would become an
  // enormous one.
  p.sleepMs(-5);  // nothing to wait for
  EXPECT_GE(p.ticksMs(), last + 20);
}

TYPED_TEST(HostContract, TheDateIsACalendarDate) {
  const DateTime d = this->host().localDateTime();
  // The C library counts years from 1900, so a platform that passed tm_year on unchanged would
  // give 126 for 2026 and fail here.
  EXPECT_GE(d.year, 2000);
  EXPECT_GE(d.month, 1);
  EXPECT_LE(d.month, 12);
  EXPECT_GE(d.day, 1);
  EXPECT_LE(d.day, 31);
  EXPECT_GE(d.hour, 0);
  EXPECT_LE(d.hour, 23);
  EXPECT_GE(d.minute, 0);
  EXPECT_LE(d.minute, 59);
  EXPECT_GE(d.second, 0);
  EXPECT_LE(d.second, 60);  // a leap second
}

TYPED_TEST(HostContract, EverySeedDiffers) {
  Host& p = this->host();
  // The two seeds are drawn one right after the other, so a seed made from the clock in seconds or
  // milliseconds would most likely repeat.
  const RandomSeed first = p.randomSeed();
  const RandomSeed second = p.randomSeed();
  EXPECT_NE(first, second);
  EXPECT_NE(first, RandomSeed{});
}

// --- what of the screen, sprites, text and sounds runs without a real display ---

TYPED_TEST(HostContract, SystemQueriesGiveSaneFigures) {
  Host& p = this->host();
  const SystemInfo info = p.systemInfo();
  EXPECT_FALSE(info.cpuName.empty());
  EXPECT_GE(info.cpusConfigured, 1);
  EXPECT_GE(info.cpusOnline, 1);
  EXPECT_GE(info.memoryTotal, info.memoryFree);
  EXPECT_GE(info.memoryFree, 0);
  const std::vector<Monitor> screens = this->video().monitors();
  ASSERT_FALSE(screens.empty());
  // The four checks together say that the point 0, 0 lies inside the first monitor: its left and
  // top edges are at or before it, its right and bottom edges beyond it.
  EXPECT_LE(screens[0].x, 0) << "the first monitor holds the desktop origin";
  EXPECT_LE(screens[0].y, 0);
  EXPECT_GT(screens[0].x + screens[0].w, 0);
  EXPECT_GT(screens[0].y + screens[0].h, 0);
}

TYPED_TEST(VideoContract, ScreensOpenCloseAndAreGrabbedWhole) {
  Video& p = this->video();
  ASSERT_TRUE(p.initSprites());
  EXPECT_TRUE(this->input().initKeyboard());
  EXPECT_TRUE(this->input().initMouse());
  EXPECT_FALSE(p.screenOpen());
  EXPECT_FALSE(p.grabScreen().has_value()) << "no screen, no picture";
  // No width, a negative height and a width beyond what is accepted: each must be refused and
  // leave no screen open.
  for (const auto& [w, h] : {std::pair<i64, i64>{0, 200}, {320, -1}, {20000, 200}})
    EXPECT_FALSE(p.openScreen(ScreenMode::Windowed, w, h, "Tilvora")) << w << " x " << h;
  // A value outside the enumeration has to be refused as well, not treated as one of the known
  // modes.
  EXPECT_FALSE(p.openScreen(static_cast<ScreenMode>(7), 320, 200, "Tilvora"));
  EXPECT_FALSE(p.screenOpen());

  // The screen is not closed between the two rounds, so the second one also shows that opening
  // replaces a screen that is already open.
  for (ScreenMode mode : {ScreenMode::Windowed, ScreenMode::Borderless}) {
    ASSERT_TRUE(p.openScreen(mode, 320, 200, "Tilvora"));
    EXPECT_TRUE(p.screenOpen());
    const std::optional<Pixels> shot = p.grabScreen();
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->width, 320);
    EXPECT_EQ(shot->height, 200);
    // Four bytes a pixel with no padding at the ends of the rows: 320 * 200 * 4 = 256000.
    EXPECT_EQ(shot->rgba.size(), 320u * 200u * 4u);
  }
  p.closeScreen();
  EXPECT_FALSE(p.screenOpen());
  EXPECT_FALSE(p.grabScreen().has_value());
}

TYPED_TEST(PicturesContract, SpritesAndImagesKeepTheirOwnSizes) {
  Pictures& p = this->pictures();
  ASSERT_TRUE(this->video().initSprites());
  ASSERT_TRUE(this->video().openScreen(ScreenMode::Windowed, 320, 200, "Tilvora"));
  const Bytes png = solidPng(5, 4);

  ASSERT_TRUE(p.createSprite(10, 40, 30));
  EXPECT_TRUE(p.spriteExists(10));
  p.zoomSprite(10, 80, 60);
  p.clipSprite(10, {0, 0, 20, 30});
  EXPECT_EQ(p.spriteSize(10), (Size{40, 30})) << "zoom and clip leave its own pixels";
  // The copy is made from the zoomed and clipped sprite and still has to report 40 by 30.
  ASSERT_TRUE(p.copySprite(11, 10));
  EXPECT_EQ(p.spriteSize(11), (Size{40, 30}));
  EXPECT_FALSE(p.copySprite(12, 999));
  EXPECT_FALSE(p.spriteExists(12));
  p.freeSprite(10);
  EXPECT_FALSE(p.spriteExists(10));
  // An empty slot has the size 0 by 0 rather than the last size it held.
  EXPECT_EQ(p.spriteSize(10), (Size{0, 0}));

  ASSERT_TRUE(p.loadSprite(20, png, true));
  EXPECT_EQ(p.spriteSize(20), (Size{5, 4}));
  ASSERT_TRUE(p.loadSprite(21, png, false));
  // Starts with the signature of a GIF but has no picture behind it, so the decoder has to fail
  // after recognising the format, and the slot must stay empty.
  const Bytes garbage = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
  EXPECT_FALSE(p.loadSprite(22, garbage, true));
  EXPECT_FALSE(p.spriteExists(22));
  EXPECT_FALSE(p.loadSprite(23, Bytes{}, true));

  ASSERT_TRUE(p.decodeImage(1, png));
  EXPECT_EQ(p.imageSize(1), (Size{5, 4}));
  p.resizeImage(1, 10, 8);
  EXPECT_EQ(p.imageSize(1), (Size{10, 8}));
  p.extendImageDown(1, 12);
  EXPECT_EQ(p.imageSize(1), (Size{10, 12})) << "the bottom row carried down";
  p.extendImageDown(1, 5);
  EXPECT_EQ(p.imageSize(1), (Size{10, 12})) << "never cut shorter";
  // No image is in slot 99. The call must do nothing and must not create one.
  p.extendImageDown(99, 12);
  EXPECT_EQ(p.imageSize(99), (Size{0, 0}));
  // The image is 10 by 12 by now. The part starts at row 2 and is 10 high, so it ends exactly at
  // the bottom edge, 2 + 10 = 12, and is accepted. Afterwards the image has the size of the sheet.
  p.carryImageOut(1, {{0, 2, 10, 10}, {30, 16}, 10, 3});
  EXPECT_EQ(p.imageSize(1), (Size{30, 16})) << "carried out to the sheet";
  // One column too many: the part is 31 wide and the image only 30. A refused request leaves the
  // image untouched, and does not take on the 40 by 40 of the new sheet.
  p.carryImageOut(1, {{0, 0, 31, 16}, {40, 40}, 0, 0});
  EXPECT_EQ(p.imageSize(1), (Size{30, 16})) << "a part beyond the image is refused";
  p.carryImageOut(1, {{0, 0, 0, 0}, {40, 40}, 0, 0});
  EXPECT_EQ(p.imageSize(1), (Size{30, 16})) << "an empty part is refused";
  p.carryImageOut(99, {{0, 0, 1, 1}, {40, 40}, 0, 0});
  EXPECT_EQ(p.imageSize(99), (Size{0, 0}));
  p.freeImage(1);
  EXPECT_EQ(p.imageSize(1), (Size{0, 0}));
  EXPECT_FALSE(p.decodeImage(2, garbage));
  EXPECT_EQ(p.imageSize(2), (Size{0, 0}));

  // Sprites 11 and 20 were never freed by the case, so it is the closing of the screen that has to
  // remove them.
  this->video().closeScreen();
  EXPECT_FALSE(p.spriteExists(11)) << "sprites belong to the screen they were made for";
  EXPECT_FALSE(p.spriteExists(20));
}

TYPED_TEST(PicturesContract, PicturesLoadedTogetherLandAsOneAfterTheOther) {
  Pictures& p = this->pictures();
  ASSERT_TRUE(this->video().initSprites());
  const Bytes garbage = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
  std::vector<Bytes> pngs;
  // Each picture has a size of its own, from 1 by 9 to 9 by 1, so a result that landed in the
  // wrong slot shows by its size.
  for (int i = 1; i <= 9; ++i) pngs.push_back(solidPng(i, 10 - i));
  // More pictures than are decoded ahead at a time, a damaged one among them.
  std::vector<Pictures::SpriteRequest> requests;
  for (int i = 0; i < 9; ++i)
    requests.push_back({40 + i, pngs[static_cast<std::size_t>(i)], i % 2 == 0});
  // Put in at index 3, between slots 42 and 43, so that a failure in the middle must not shift or
  // stop the ones after it. With the empty one added last there are 11 requests, and only indexes
  // 3 and 10 may fail.
  requests.insert(requests.begin() + 3, {60, garbage, true});
  requests.push_back({61, Bytes{}, false});
  ASSERT_TRUE(this->video().openScreen(ScreenMode::Windowed, 320, 200, "Tilvora"));
  std::vector<bool> expected(requests.size(), true);
  expected[3] = false;
  expected.back() = false;
  EXPECT_EQ(p.loadSprites(requests), expected);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    // Slot 40 + i got pngs[i], which was made i + 1 wide and 9 - i high: slot 40 is 1 by 9 and
    // slot 48 is 9 by 1.
    EXPECT_EQ(p.spriteSize(40 + i), (Size{i + 1, 9 - i}));
  }
  EXPECT_FALSE(p.spriteExists(60));
  EXPECT_FALSE(p.spriteExists(61));
  EXPECT_TRUE(p.loadSprites({}).empty());

  // Images decoded together, a damaged one among them, come out as decoded one by one.
  std::vector<Pictures::ImageRequest> images;
  for (int i = 0; i < 5; ++i) images.push_back({10 + i, pngs[static_cast<std::size_t>(i)]});
  // The damaged image goes in at index 2, so the slots are asked for in the order 10, 11, 20, 12,
  // 13, 14 and the third answer is the false one.
  images.insert(images.begin() + 2, {20, garbage});
  EXPECT_EQ(p.decodeImages(images), (std::vector<bool>{true, true, false, true, true, true}));
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p.imageSize(10 + i), (Size{i + 1, 9 - i}));
  }
  EXPECT_EQ(p.imageSize(20), (Size{0, 0}));
  EXPECT_TRUE(p.decodeImages({}).empty());
}

TYPED_TEST(PicturesContract, TextIsMeasuredAndDrawnToTheRightOfWhereItStarts) {
  const auto fontFile =
      std::filesystem::path(TILVORA_SOURCE_DIR) / "data/font/titan-one-latin-400-normal.woff2";
  ASSERT_TRUE(std::filesystem::exists(fontFile)) << "the game font is missing: " << fontFile;
  Pictures& p = this->pictures();
  ASSERT_TRUE(this->video().initSprites());
  ASSERT_TRUE(this->video().openScreen(ScreenMode::Windowed, 320, 200, "Tilvora"));
  EXPECT_FALSE(p.installFont({}));
  ASSERT_TRUE(p.installFont(readDisk(fontFile)));
  ASSERT_TRUE(p.createFont(0, 30));
  const Size word = p.measureText(0, "Tilvora");
  const Size longer = p.measureText(0, "Tilvora Tilvora");
  EXPECT_GT(word.w, 0);
  EXPECT_GT(word.h, 0);
  EXPECT_GT(longer.w, word.w);
  EXPECT_EQ(longer.h, word.h);
  // Only the width is checked, since a line of text without letters may still have the height of
  // its font.
  EXPECT_EQ(p.measureText(0, "").w, 0);
  ASSERT_TRUE(p.createSprite(30, 300, 60));
  // drawText() returns the x at which the text ends: a word 100 wide drawn from 12 gives 112.
  // Callers can go on drawing from there, so it has to agree with measureText() to the pixel.
  EXPECT_EQ(p.drawText(30, 0, 12, 5, "Tilvora", rgb(255, 255, 255), rgb(0, 0, 0), TextMode::Blend),
            12 + word.w);
  // Empty text moves nothing on, even in the opaque mode, and gives back the x it was called with.
  EXPECT_EQ(p.drawText(30, 0, 12, 5, "", rgb(255, 255, 255), rgb(0, 0, 0), TextMode::Opaque), 12);
}

TYPED_TEST(PicturesContract, AFallbackFontFollowsAGameFont) {
  const auto fontDir = std::filesystem::path(TILVORA_SOURCE_DIR) / "data/font";
  const Bytes game = readDisk(fontDir / "titan-one-latin-400-normal.woff2");
  const Bytes fallback = readDisk(fontDir / manifest::FallbackFontEntries[0]);
  // readDisk() gives empty bytes for a missing file, which installFont() would refuse; these
  // checks name the real cause first.
  ASSERT_FALSE(game.empty());
  ASSERT_FALSE(fallback.empty());
  Pictures& p = this->pictures();
  ASSERT_TRUE(this->video().initSprites());
  // The order is part of the contract: a fallback is accepted only once a game font is installed.
  EXPECT_FALSE(p.installFont(fallback, FontUse::Fallback)) << "no game font to follow";
  ASSERT_TRUE(p.installFont(game));
  EXPECT_FALSE(p.installFont({}, FontUse::Fallback));
  ASSERT_TRUE(p.installFont(fallback, FontUse::Fallback));
  ASSERT_TRUE(p.createFont(0, 30));
  EXPECT_GT(p.measureText(0, "Tilvora").w, 0);
}

TYPED_TEST(SoundsContract, SoundChannelsPlayPauseResumeAndStop) {
  const auto oggFile =
      std::filesystem::path(TILVORA_BUILD_DIR) / "generated/assets/ui_menu_popup_02.ogg";
  ASSERT_TRUE(std::filesystem::exists(oggFile))
      << "the build makes " << oggFile << "; it is missing";
  const Bytes ogg = readDisk(oggFile);
  Sounds& p = this->sounds();
  ASSERT_TRUE(p.initSound());
  ASSERT_TRUE(p.loadSound(6, ogg));
  EXPECT_FALSE(p.loadSound(7, Bytes{'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'}));
  EXPECT_FALSE(p.loadSound(7, Bytes{}));
  EXPECT_EQ(p.soundStatus(6, 0), SoundStatus::Stopped) << "loaded, not yet played";
  EXPECT_TRUE(p.loadSounds({}).empty()) << "nothing asked, nothing decoded";

  // Real channels count from 1, because 0 in the other calls means whichever channel plays the
  // slot.
  const int channel = p.playSound(6, true, 60);
  ASSERT_GE(channel, 1);
  EXPECT_EQ(p.soundStatus(6, channel), SoundStatus::Playing);
  EXPECT_EQ(p.soundStatus(6, 0), SoundStatus::Playing) << "channel 0: the first that plays it";
  p.pauseSound(6, channel);
  EXPECT_EQ(p.soundStatus(6, channel), SoundStatus::Paused);
  // Resumed through channel 0, so the search must also find a channel that is paused and not only
  // one that is playing.
  p.resumeSound(6, 0);
  EXPECT_EQ(p.soundStatus(6, channel), SoundStatus::Playing);
  p.stopSound(6, 0);
  EXPECT_EQ(p.soundStatus(6, channel), SoundStatus::Stopped);
  EXPECT_EQ(p.soundStatus(5, 0), SoundStatus::Stopped) << "a slot never loaded";
}

TYPED_TEST(SoundsContract, MusicTracksShareOneStreamAndPauseResumeAndStop) {
  const auto dir = std::filesystem::path(TILVORA_BUILD_DIR) / "generated/assets";
  for (const char* name : {"music1.ogg", "ui_menu_popup_02.ogg"})
    ASSERT_TRUE(std::filesystem::exists(dir / name))
        << "the build makes " << dir / name << "; it is missing";
  const Bytes music = readDisk(dir / "music1.ogg");
  const Bytes click = readDisk(dir / "ui_menu_popup_02.ogg");
  Sounds& p = this->sounds();
  ASSERT_TRUE(p.initSound());
  // The same track goes into two slots, so what tells them apart below is the slot number and not
  // the data.
  ASSERT_TRUE(p.loadMusic(1, music));
  ASSERT_TRUE(p.loadMusic(2, music));
  ASSERT_TRUE(p.loadSound(6, click));
  EXPECT_FALSE(p.loadMusic(3, Bytes{'n', 'o', 't', ' ', 'm', 'u', 's', 'i', 'c'}));
  EXPECT_FALSE(p.loadMusic(3, Bytes{}));
  EXPECT_EQ(p.soundStatus(1, 0), SoundStatus::Stopped) << "loaded, not yet played";

  const int first = p.playSound(1, true, 60);
  ASSERT_GE(first, 1);
  EXPECT_EQ(p.soundStatus(1, first), SoundStatus::Playing);
  EXPECT_EQ(p.soundStatus(1, 0), SoundStatus::Playing) << "channel 0: the first that plays it";
  // The status belongs to a slot and a channel together: the channel is busy, but not with slot 2.
  EXPECT_EQ(p.soundStatus(2, first), SoundStatus::Stopped) << "the channel plays another slot";
  p.pauseSound(2, first);  // another slot's channel: nothing
  EXPECT_EQ(p.soundStatus(1, first), SoundStatus::Playing);
  p.pauseSound(1, first);
  EXPECT_EQ(p.soundStatus(1, first), SoundStatus::Paused);
  EXPECT_EQ(p.soundStatus(1, 0), SoundStatus::Paused);
  p.resumeSound(1, 0);
  EXPECT_EQ(p.soundStatus(1, first), SoundStatus::Playing);

  const int effect = p.playSound(6, false, 60);
  ASSERT_GE(effect, 1);
  EXPECT_NE(effect, first);
  EXPECT_EQ(p.soundStatus(6, effect), SoundStatus::Playing);
  EXPECT_EQ(p.soundStatus(1, first), SoundStatus::Playing) << "an effect leaves the music alone";
  p.stopSound(6, effect);
  EXPECT_EQ(p.soundStatus(1, first), SoundStatus::Playing);

  // The first track is paused before the second starts, to show that a pause does not reserve the
  // music stream. Its channel then counts as stopped, so there is nothing left to resume.
  p.pauseSound(1, first);
  const int second = p.playSound(2, true, 60);
  ASSERT_GE(second, 1);
  EXPECT_EQ(p.soundStatus(2, second), SoundStatus::Playing);
  EXPECT_EQ(p.soundStatus(1, first), SoundStatus::Stopped) << "the paused track gave way";
  EXPECT_EQ(p.soundStatus(1, 0), SoundStatus::Stopped);
  p.stopSound(1, second);  // another slot's channel: nothing
  EXPECT_EQ(p.soundStatus(2, second), SoundStatus::Playing);
  p.stopSound(2, second);
  EXPECT_EQ(p.soundStatus(2, second), SoundStatus::Stopped);

  const int again = p.playSound(1, true, 60);
  ASSERT_GE(again, 1);
  EXPECT_EQ(p.soundStatus(1, again), SoundStatus::Playing) << "a stopped track starts again";
  p.stopSound(1, 0);
  EXPECT_EQ(p.soundStatus(1, again), SoundStatus::Stopped) << "channel 0 stops every play";
}

// --- input ---

// Every named key's presses arrive, the focus keys and the rest alike: what a key does is the
// game's to say.
TYPED_TEST(InputContract, KeyPressesArriveOnceEachInOrderWithTheirRepeats) {
  Input& p = this->input();
  ASSERT_TRUE(this->video().initSprites());
  ASSERT_TRUE(p.initKeyboard());
  EXPECT_TRUE(p.takeKeyPresses().empty());
  // After the key come shift, alt and repeat, and what is left out is false. The list covers each
  // flag on its own, and both Enter keys, which must stay apart.
  const std::vector<KeyPress> pressed = {{KeyName::Tab, true},
                                         {KeyName::Right, false, false, true},
                                         {KeyName::Enter, false, true},
                                         {KeyName::KeypadEnter},
                                         {KeyName::Space},
                                         {KeyName::F11},
                                         {KeyName::Up},
                                         {KeyName::Down},
                                         {KeyName::Left},
                                         {KeyName::F2},
                                         {KeyName::M, true},
                                         {KeyName::Digit0},
                                         {KeyName::KeypadMinus}};
  for (const KeyPress& press : pressed) {
    this->side.pressKey(press);
    this->side.pressOtherKey();  // a key without a name: not passed on
  }
  EXPECT_EQ(p.takeKeyPresses(), pressed);
  EXPECT_TRUE(p.takeKeyPresses().empty()) << "each press is taken once";

  // Thirty-nine Down presses and then a single Up. MaxQueuedKeyPresses has to be below 40 for
  // anything to be dropped, and the lone Up at the end shows that the oldest presses went and not
  // the newest.
  for (int i = 0; i < 40; ++i) this->side.pressKey({i < 39 ? KeyName::Down : KeyName::Up});
  const std::vector<KeyPress> kept = p.takeKeyPresses();
  ASSERT_EQ(kept.size(), MaxQueuedKeyPresses) << "presses nobody takes do not pile up";
  EXPECT_EQ(kept.back().key, KeyName::Up) << "the latest are kept";
}

// A key or the left button pressed and released between two readings (`xdotool key`, a
// touchpad's tap) shows in the next reading as a tap, once; a press a reading saw down is none.
TYPED_TEST(InputContract, KeysAndTheLeftButtonTappedBetweenTwoReadingsShowAsTaps) {
  Input& p = this->input();
  ASSERT_TRUE(this->video().initSprites());
  ASSERT_TRUE(p.initKeyboard());
  ASSERT_TRUE(p.initMouse());
  // Lists what one reading reports as tapped: key numbers in rising order, then -1 for the left
  // button, which no key number can equal.
  auto taps = [](const InputSnapshot& in) {
    std::vector<int> keys;
    for (int k = 0; k < KeyNameCount; ++k)
      if (in.tapped(static_cast<KeyName>(k))) keys.push_back(k);
    if (in.leftTapped) keys.push_back(-1);  // the left button
    return keys;
  };
  EXPECT_TRUE(taps(p.readInput()).empty());
  this->side.tapKey(KeyName::Escape);
  this->side.tapKey(KeyName::F2);
  this->side.tapLeft();
  this->side.tapRight();              // not the left button
  this->side.holdKey(KeyName::M);     // still down at the reading
  // N was up at the last reading and no press came since, so this release alone must not count as
  // a tap.
  this->side.releaseKey(KeyName::N);  // let go without a press that was seen
  // Escape was tapped before F2, yet F2 is expected first: the list follows the numbers of the
  // keys, not the time of the taps.
  EXPECT_EQ(taps(p.readInput()), (std::vector<int>{static_cast<int>(KeyName::F2),
                                                   static_cast<int>(KeyName::Escape), -1}));
  EXPECT_TRUE(taps(p.readInput()).empty()) << "a tap is read once";
  this->side.releaseKey(KeyName::M);
  EXPECT_TRUE(taps(p.readInput()).empty()) << "the reading before saw M down: a release, no tap";
  // Covers every KeyName, so a key added to the enumeration but not to the platform's own table
  // fails here. The count has one more for the left button.
  for (int k = 0; k < KeyNameCount; ++k) this->side.tapKey(static_cast<KeyName>(k));
  this->side.tapLeft();
  EXPECT_EQ(taps(p.readInput()).size(), static_cast<std::size_t>(KeyNameCount + 1)) << "every key";
}

TYPED_TEST(InputContract, GameControllersCountFromBeingPluggedInToBeingPulledOut) {
  Input& p = this->input();
  ASSERT_TRUE(this->video().initSprites());
  ASSERT_TRUE(p.initKeyboard());
  // True when no button is down and the stick rests exactly in the middle.
  auto neutral = [](const PadSnapshot& pad) {
    return std::none_of(std::begin(pad.buttons), std::end(pad.buttons), [](bool b) { return b; }) &&
           pad.stickX == 0 && pad.stickY == 0;
  };
  EXPECT_TRUE(neutral(p.readInput().pad)) << "no controller";
  this->side.plugUnknownStick();
  EXPECT_TRUE(neutral(p.readInput().pad)) << "a device without a controller mapping is ignored";

  // The unknown stick stays attached and came first, so the platform must search for a device it
  // can use and not simply take the first one.
  ASSERT_TRUE(this->side.plugPad());
  this->side.holdPad(PadButton::A);
  this->side.holdPad(PadButton::Left);
  this->side.pushStick(-20000, 5000);
  const PadSnapshot held = p.readInput().pad;
  EXPECT_TRUE(held.down(PadButton::A));
  EXPECT_TRUE(held.down(PadButton::Left));
  EXPECT_FALSE(held.down(PadButton::B));
  EXPECT_FALSE(held.down(PadButton::Start));
  // The stick's raw values arrive unchanged: no scaling, and no dead zone that would turn the
  // small 5000 into 0.
  EXPECT_EQ(held.stickX, -20000);
  EXPECT_EQ(held.stickY, 5000);

  this->side.unplugPad();
  // A and Left were never released. Their state has to go with the controller, or the game would
  // see them held for good.
  EXPECT_TRUE(neutral(p.readInput().pad)) << "pulled out while held";
  // The second controller is a new device to SDL, so the platform has to open it afresh; a handle
  // kept from the first one would show nothing.
  ASSERT_TRUE(this->side.plugPad()) << "plugged in again";
  this->side.holdPad(PadButton::Start);
  EXPECT_TRUE(p.readInput().pad.down(PadButton::Start));
}

}  // namespace
}  // namespace tilvora
