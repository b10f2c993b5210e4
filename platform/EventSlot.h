// An event member of an object that is made in great numbers: a handler is kept out of line, so
// an event without one costs a pointer instead of a whole std::function.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace zel {

template <typename F>
class TEventSlot;

// Set, tested and called as the std::function it holds: `Slot = Handler`, `if (Slot)`,
// `Slot(Args...)` (calling an empty slot throws std::bad_function_call, as an empty function does).
template <typename R, typename... A>
class TEventSlot<std::function<R(A...)>> {
 public:
  using TFunction = std::function<R(A...)>;

  TEventSlot() = default;
  TEventSlot(const TEventSlot& Other) { *this = Other.Get(); }
  TEventSlot& operator=(const TEventSlot& Other) {
    if (this != &Other) *this = Other.Get();
    return *this;
  }
  TEventSlot(TEventSlot&&) noexcept = default;
  TEventSlot& operator=(TEventSlot&&) noexcept = default;
  ~TEventSlot() = default;

  // Anything a TFunction can be made from; an empty handler (nullptr included) clears the slot.
  template <typename H>
    requires std::is_constructible_v<TFunction, H&&>
  TEventSlot& operator=(H&& Handler) {
    TFunction Made(std::forward<H>(Handler));
    if (!Made)
      FHandler.reset();
    else if (FHandler)
      *FHandler = std::move(Made);
    else
      FHandler = std::make_unique<TFunction>(std::move(Made));
    return *this;
  }

  explicit operator bool() const { return FHandler != nullptr; }
  R operator()(A... Args) const {
    if (!FHandler) throw std::bad_function_call();
    return (*FHandler)(std::forward<A>(Args)...);
  }
  // The handler as a function (an empty one when none is set).
  TFunction Get() const { return FHandler ? *FHandler : TFunction(); }

 private:
  std::unique_ptr<TFunction> FHandler;
};

}  // namespace zel
