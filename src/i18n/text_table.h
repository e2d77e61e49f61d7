// text_table.h -- the 512-bucket hash map that holds the user texts and the language list, and
// iterates in the game's own bucket order.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tilvora {

// h = h * 65599 + c over the UTF-16 code units of the key, in 32-bit unsigned arithmetic.
std::uint32_t keyHash(std::string_view utf8);

// A map of 512 buckets; a new key goes to the front of its bucket's chain; iteration visits the
// buckets 0..511 and each chain front to back. Chains are lists so that a reference to a value
// stays good while other keys are added (a lookup of a missing text adds it).
template <typename V>
class HashMap {
 public:
  static constexpr std::size_t Buckets = 512;
  HashMap() : buckets_(Buckets) {}

  V* find(std::string_view key) {
    auto& chain = buckets_[keyHash(key) % Buckets];
    for (auto& kv : chain)
      if (kv.first == key) return &kv.second;
    return nullptr;
  }
  const V* find(std::string_view key) const { return const_cast<HashMap*>(this)->find(key); }

  V& operator[](std::string_view key) {
    if (V* v = find(key)) return *v;
    auto& chain = buckets_[keyHash(key) % Buckets];
    chain.emplace_front(std::string(key), V{});
    ++size_;
    return chain.front().second;
  }

  std::size_t size() const { return size_; }

  template <typename F>
  void forEach(F&& f) const {
    for (const auto& chain : buckets_)
      for (const auto& kv : chain) f(kv.first, kv.second);
  }

 private:
  std::vector<std::list<std::pair<std::string, V>>> buckets_;
  std::size_t size_ = 0;
};

// Looking up a missing key adds it with the empty text.
class TextTable {
 public:
  const std::string& text(std::string_view key) { return map_[key]; }
  void set(std::string_view key, std::string value) { map_[key] = std::move(value); }
  bool has(std::string_view key) const { return map_.find(key) != nullptr; }

 private:
  HashMap<std::string> map_;
};

}  // namespace tilvora
