// A star counter on screen: the current content set's stars, like CoinController does coins.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"

namespace engine {
class Text;
}

namespace zintora {

class StarController : public engine::Behaviour {
 public:
  StarController();
  ~StarController() override;

  engine::Text* starText = nullptr;
  int64_t starTextAmount = 0;

  void UpdateStars();
  void UpdateTextStarAnim(int64_t amount);

  static const std::vector<StarController*>& All();
  static void UpdateAll();
  static void AddAll(int64_t amount);

 protected:
  // Again at the first frame: the builder sets the text widget after the counter is attached.
  void OnShow() override { UpdateStars(); }
  void Start() override { UpdateStars(); }

 private:
  void Show();
};

}  // namespace zintora
