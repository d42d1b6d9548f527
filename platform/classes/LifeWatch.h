#pragma once
// Hearing the end of components. A TLifeWatch tells a callback when a component it watches is
// destroyed (the components are linked to it with FreeNotification). A TComponentLife tells
// whether one component still exists after a call that may have freed it, such as an event
// handler run from the component's own message; Survives asks it about one call.

#include <functional>
#include <utility>

#include "platform/classes/Classes.h"

class TLifeWatch final : public TComponent {
public:
  explicit TLifeWatch(std::function<void(TComponent*)> onRemove)
      : TComponent(nullptr), onRemove_(std::move(onRemove)) {}

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) onRemove_(AComponent);
  }

private:
  std::function<void(TComponent*)> onRemove_;
};

class TComponentLife {
public:
  explicit TComponentLife(TComponent* AComponent) : component_(AComponent) { AComponent->FreeNotification(&watch_); }
  ~TComponentLife() {
    if (alive_) component_->RemoveFreeNotification(&watch_);
  }
  TComponentLife(const TComponentLife&) = delete;
  TComponentLife& operator=(const TComponentLife&) = delete;

  bool IsAlive() const { return alive_; }

private:
  TComponent* component_;
  bool alive_ = true;
  TLifeWatch watch_{[this](TComponent*) { alive_ = false; }};
};

// Runs Call, whose handlers may free Component, and answers whether Component outlived it.
template <class TCall>
bool Survives(TComponent* Component, TCall&& Call) {
  TComponentLife life(Component);
  Call();
  return life.IsAlive();
}
