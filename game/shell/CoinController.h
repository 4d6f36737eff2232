// A coin counter on screen. It shows GameData::coins in the short number form when shown and on
// UpdateCoins(); flying coins add what they carry as they arrive (UpdateTextCoinsAnim), so the
// counter may briefly show less than the balance. Every live counter is reachable through All().
#pragma once
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"

namespace engine {
class Text;
}

namespace zintora {

class CoinController : public engine::Behaviour {
 public:
  CoinController();
  ~CoinController() override;

  engine::Text* coinText = nullptr;
  int64_t coinTextAmount = 0;

  void UpdateCoins();
  void UpdateTextCoinsAnim(int64_t amount);

  static const std::vector<CoinController*>& All();
  // Every counter that is shown now.
  static void UpdateAll();
  static void AddAll(int64_t amount);

 protected:
  // Again at the first frame: the builder sets the text widget after the counter is attached.
  void OnShow() override { UpdateCoins(); }
  void Start() override { UpdateCoins(); }

 private:
  void Show();
};

}  // namespace zintora
