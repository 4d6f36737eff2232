// One key of the question round's keyboard: a rounded square with its letter, which travels
// between its keyboard slot and an answer tile. It knows its key index (its slot, and its entries
// in the question's letters and lettersColorState), the tile it sits in while not on the keyboard,
// and its colour; a tap hands it to the round (GameplayRound::OnLetterClick).
#pragma once
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Geometry.h"
#include "game/data/DataEnums.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace zintora {

class Letter : public engine::Behaviour {
 public:
  // The letter's size bounds before the player's text scale.
  static constexpr float kLabelSize = 64, kLabelMinSize = 20, kLabelMaxSize = 88;

  int32_t tileIndex = -1;
  int32_t keyBoardindex = 0;
  bool isKeyBoard = true;
  engine::Text* label = nullptr;
  engine::Image* image = nullptr;  // the face
  engine::Image* edge = nullptr;   // the lower edge, on the key's node
  engine::Button* button = nullptr;
  ColorLetterState letterColorLetterState = ColorLetterState::white;

  void CreateLetter(int32_t index, char16_t character);
  void OnClick();
  char16_t GetLetter() const { return character_; }
  // The letter as UTF-8 (what the label shows).
  std::string GetLetterText() const;
  bool IsKeyBoard() const { return isKeyBoard; }
  void SetIsKeyBoard(bool value) { isKeyBoard = value; }
  void SetTileIndex(int32_t index) { tileIndex = index; }
  int32_t GetTileIndex() const { return tileIndex; }
  int32_t GetKeyBoardIndex() const { return keyBoardindex; }
  ColorLetterState GetColorState() const { return letterColorLetterState; }

  // Green: right letter in the right tile; the key can no longer be tapped.
  void SetGreen();
  // Yellow: the letter is elsewhere in the answer; still tappable.
  void SetYellow();
  // Grey: not in the answer; not tappable, drawn with the button's disabled tint.
  void DisableLetter();
  void SoundClick();

 protected:
  void Awake() override;

 private:
  void Paint(engine::Color face, engine::Color text);
  char16_t character_ = 0;
};

// Builds a key node (named `name`) with its face, label and button, and its Letter.
Letter* MakeKey(engine::Node* parent, const std::string& name);

}  // namespace zintora
