// packtool -- builds, lists and unpacks Tilvora.data packs at build time.
//   packtool create [-l level 0-9] [-s 1zlp|2zlp] out.data file...   (file or name=path)
//   packtool list pack
//   packtool extract pack name out
//   packtool entries                  (the game's entries from the asset manifest: kind and name)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "assets/manifest.h"
#include "assets/pack_reader.h"
#include "assets/pack_writer.h"

namespace {

using tilvora::PackSignature;

// Returns 2 rather than printing only, so a caller can write `return usage()`; failures while
// reading, packing or writing return 1 instead, which lets a build script tell a wrong call from a
// failed one.
int usage() {
  std::cerr << "usage: packtool create [-l level 0-9] [-s 1zlp|2zlp] out.data file|name=path...\n"
               "       packtool list pack\n"
               "       packtool extract pack name out\n"
               "       packtool entries\n";
  return 2;
}

// Replaces whatever `out` held. An empty file is a success with an empty vector, so callers must
// test the result and not the size.
bool readFile(const std::string& path, std::vector<std::uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// True only means the stream accepted the bytes: some may still sit in its buffer, which is why
// create() tests the stream again after closing it.
bool writeAll(std::ofstream& out, const std::vector<std::uint8_t>& bytes) {
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Written beside the target under a temporary name and renamed at the end, so an interrupted
// build never leaves a half pack that looks finished.
int create(const std::vector<std::string>& args) {
  int level = 9;
  PackSignature signature = PackSignature::Long;
  // One index walks all the arguments: options, then the output, then the inputs. For `-l 5
  // out.data a b` the option loop stops at 2, the output is taken there and the inputs start at 3.
  // The loop ends at the first argument without a leading dash, so options cannot follow the
  // output; a lone "-" counts as a path.
  std::size_t i = 0;
  // Options come in pairs: a flag and its value.
  for (; i < args.size() && args[i].size() > 1 && args[i][0] == '-'; i += 2) {
    if (i + 1 >= args.size()) return usage();
    const std::string& value = args[i + 1];
    if (args[i] == "-l") {
      // Exactly one digit is accepted, so "10" and an empty value are refused and the subtraction
      // below stays within 0 to 9.
      if (value.size() != 1 || value[0] < '0' || value[0] > '9') return usage();
      level = value[0] - '0';
    } else if (args[i] == "-s") {
      if (value == "1zlp") {
        signature = PackSignature::Long;
      } else if (value == "2zlp") {
        signature = PackSignature::Short;
      } else {
        return usage();
      }
    } else {
      return usage();
    }
  }
  // Only the output is required. With no inputs the loop further down does nothing and the pack
  // consists of its signature bytes alone.
  if (i >= args.size()) return usage();
  const std::filesystem::path target = args[i++];
  const std::filesystem::path temp = target.string() + ".part";
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  // The signature goes in before any entry, and the same value is passed to packEntry for each
  // one, so the header and the entries agree on the format.
  if (!out || !writeAll(out, tilvora::packSignatureBytes(signature))) {
    std::cerr << "packtool: cannot write " << temp << "\n";
    return 1;
  }
  for (; i < args.size(); ++i) {
    std::string name, path = args[i];
    // The first '=' splits name from path: "a=b=c" stores the file "b=c" as "a". With no '=', or
    // with one in first place, the whole argument is the path and the entry takes its file name,
    // so "img/a.png" becomes "a.png". A path that itself contains '=' therefore needs an explicit
    // name in front.
    if (auto eq = path.find('='); eq != std::string::npos && eq > 0) {
      name = path.substr(0, eq);
      path = path.substr(eq + 1);
    } else {
      name = std::filesystem::path(path).filename().string();
    }
    std::vector<std::uint8_t> data;
    if (!readFile(path, data)) {
      std::cerr << "packtool: cannot read " << path << "\n";
      // Giving up inside this loop deletes the temporary file; the target has not been touched
      // yet, so an earlier pack there stays as it was.
      std::filesystem::remove(temp);
      return 1;
    }
    auto entry = tilvora::packEntry(signature, name, data, level);
    if (!entry) {
      std::cerr << "packtool: entry name too long: " << name << "\n";
      std::filesystem::remove(temp);
      return 1;
    }
    if (!writeAll(out, *entry)) {
      std::cerr << "packtool: cannot write " << temp << "\n";
      std::filesystem::remove(temp);
      return 1;
    }
  }
  // Closing flushes the last buffered bytes and records a failure in the stream, so it must come
  // before the test of `out` below.
  out.close();
  std::error_code ec;
  // The comma expression renames only if the stream is still good, then yields `ec` as the
  // condition. A short file is thus never moved over the target.
  if (!out || (std::filesystem::rename(temp, target, ec), ec)) {
    std::cerr << "packtool: cannot finish " << target << "\n";
    std::filesystem::remove(temp, ec);
    return 1;
  }
  return 0;
}

// Prints one line per entry with tabs between name, unpacked size, stored size and a word for the
// storage. A file that cannot be read and one that does not parse give the same message.
int list(const std::string& packPath) {
  std::vector<std::uint8_t> bytes;
  auto pack = readFile(packPath, bytes) ? tilvora::PackReader::fromBytes(bytes) : std::nullopt;
  if (!pack) {
    std::cerr << "packtool: not a pack: " << packPath << "\n";
    return 1;
  }
  for (const tilvora::PackEntry& e : pack->entries()) {
    // The word is derived from the sizes alone: 1000 and 1000 print "stored", 1000 and 400 print
    // "compressed".
    std::cout << e.name << "\t" << e.unpackedSize << "\t" << e.storedSize << "\t"
              << (e.storedSize == e.unpackedSize ? "stored" : "compressed") << "\n";
  }
  return 0;
}

int extract(const std::string& packPath, const std::string& name, const std::string& outPath) {
  std::vector<std::uint8_t> bytes;
  auto pack = readFile(packPath, bytes) ? tilvora::PackReader::fromBytes(bytes) : std::nullopt;
  if (!pack) {
    std::cerr << "packtool: not a pack: " << packPath << "\n";
    return 1;
  }
  const tilvora::PackEntry* entry = pack->find(name);
  // A negative size is turned away here because the cast below would make it a huge unsigned
  // number.
  if (!entry || entry->unpackedSize < 0) {
    std::cerr << "packtool: no entry " << name << "\n";
    return 1;
  }
  std::vector<std::uint8_t> buffer;
  // The size comes from the pack, so it may be more than a vector can hold or memory can supply.
  // Both cases throw, and the catch turns them into an ordinary error exit.
  try {
    buffer.resize(static_cast<std::size_t>(entry->unpackedSize));
  } catch (const std::exception&) {
    std::cerr << "packtool: entry " << name << " claims an impossible size\n";
    return 1;
  }
  auto n = pack->extract(*entry, buffer);
  if (!n) {
    std::cerr << "packtool: entry " << name << " is damaged\n";
    return 1;
  }
  // Trims the buffer to the count extract() returned, so only unpacked bytes are written. The
  // output is opened after this point, which leaves an existing file alone when the entry is
  // damaged.
  buffer.resize(*n);
  std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
  if (!out || !writeAll(out, buffer)) {
    std::cerr << "packtool: cannot write " << outPath << "\n";
    return 1;
  }
  return 0;
}

// One line per entry of the game's pack, "picture", "sound" or "font", a tab, and its name: the
// pack build turns these into its list of inputs.
int entries() {
  for (const tilvora::manifest::Entry& e : tilvora::manifest::entries()) {
    // There is no default case: a new kind needs its own case here, or its line would start with
    // the tab.
    switch (e.kind) {
      case tilvora::manifest::EntryKind::Picture:
        std::cout << "picture";
        break;
      case tilvora::manifest::EntryKind::Sound:
        std::cout << "sound";
        break;
      case tilvora::manifest::EntryKind::Font:
        std::cout << "font";
        break;
    }
    std::cout << "\t" << e.name << "\n";
  }
  return std::cout ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  const std::string command = args[0];
  // Drops the command word so each command sees only its own arguments. create() checks its
  // variable list itself; the others are matched by exact count, and a mismatch falls through to
  // usage().
  args.erase(args.begin());
  if (command == "create") return create(args);
  if (command == "list" && args.size() == 1) return list(args[0]);
  if (command == "extract" && args.size() == 3) return extract(args[0], args[1], args[2]);
  if (command == "entries" && args.empty()) return entries();
  return usage();
}
