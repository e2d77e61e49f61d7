// sdl_sprite_batch.cpp -- many pictures into their sprites at once: the PNGs are decoded on every
// core a few ahead of the one being made into a texture, and the textures are made in order on
// the calling thread, which owns the renderer.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/sdl_helper_threads.h"
#include "platform/sdl_pictures.h"

namespace tilvora {

namespace {

// Decoded pictures wait for their texture at most this many at a time, so that a batch costs
// little more memory than one picture after the other.
constexpr std::size_t DecodedAhead = 4;

// The decodes of one batch, shared by the threads that do them.
class Decodes {
 public:
  explicit Decodes(std::span<const Pictures::SpriteRequest> requests)
      : requests_(requests), pictures_(requests.size()), ready_(requests.size(), false) {}

  // A helper thread: decodes whatever is next until nothing is left.
  void help() {
    for (;;) {
      std::size_t i;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return next_ >= requests_.size() || mayStart(); });
        if (next_ >= requests_.size()) return;
        i = next_++;
      }
      decode(i);
    }
  }

  // The calling thread: picture i once it is decoded, decoding itself meanwhile when it may.
  sdl::SurfacePtr take(std::size_t i) {
    std::unique_lock lock(mutex_);
    taken_ = i;
    changed_.notify_all();  // one more may start now
    while (!ready_[i]) {
      if (next_ < requests_.size() && mayStart()) {
        const std::size_t j = next_++;
        lock.unlock();
        decode(j);
        lock.lock();
      } else {
        changed_.wait(lock);
      }
    }
    return std::move(pictures_[i]);
  }

 private:
  bool mayStart() const { return next_ < taken_ + DecodedAhead; }

  void decode(std::size_t i) {
    sdl::SurfacePtr picture = checkPicture(requests_[i].png);
    {
      std::lock_guard lock(mutex_);
      pictures_[i] = std::move(picture);
      ready_[i] = true;
    }
    changed_.notify_all();
  }

  std::span<const Pictures::SpriteRequest> requests_;
  std::vector<sdl::SurfacePtr> pictures_;
  std::vector<bool> ready_;
  std::size_t next_ = 0;   // the next picture nobody decodes yet
  std::size_t taken_ = 0;  // the picture the calling thread waits for or made last
  std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace

std::vector<bool> SdlPictures::loadSprites(std::span<const SpriteRequest> requests) {
  if (!renderer_ || requests.size() < 2) return Pictures::loadSprites(requests);
  Decodes decodes(requests);
  std::vector<bool> results;
  results.reserve(requests.size());
  {
    // The calling thread decodes too, while it waits: the helpers make up the rest of the cores,
    // as many as an address-space limit has room for beside the pictures decoded ahead.
    std::int64_t largest = 0;
    for (const SpriteRequest& r : requests) largest = std::max(largest, checkPictureBytes(r.png));
    const HelperThreads helpers(
        requests.size(), [&decodes] { decodes.help(); }, largest,
        static_cast<std::int64_t>(DecodedAhead) * largest);
    for (std::size_t i = 0; i < requests.size(); ++i) {
      results.push_back(spriteFromPicture(requests[i].id, decodes.take(i), requests[i].png,
                                          requests[i].withAlpha));
    }
  }
  return results;
}

// The checks of a few large pictures, each on a core of its own: the calling thread takes them in
// turn with the helpers, and the images are made in order on the calling thread.
std::vector<bool> SdlPictures::decodeImages(std::span<const ImageRequest> requests) {
  if (requests.size() < 2) return Pictures::decodeImages(requests);
  // Only the sizes are kept: each decoded picture goes as soon as it has proved its file good.
  std::vector<std::optional<Size>> checked(requests.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next++) < requests.size();) {
      if (sdl::SurfacePtr picture = checkPicture(requests[i].png))
        checked[i] = Size{picture->w, picture->h};
    }
  };
  std::int64_t largest = 0;
  for (const ImageRequest& r : requests) largest = std::max(largest, checkPictureBytes(r.png));
  {
    const HelperThreads helpers(requests.size(), work, largest);
    work();
  }
  std::vector<bool> results;
  results.reserve(requests.size());
  for (std::size_t i = 0; i < requests.size(); ++i) {
    if (checked[i]) imageFromPicture(requests[i].id, *checked[i], requests[i].png);
    results.push_back(checked[i].has_value());
  }
  return results;
}

}  // namespace tilvora
