// The player's name: the characters the name field lets through, upper-casing on leaving the
// field, the acceptance rule, and random names drawn from the packaged "names" word lists.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zintora {

struct UserData {
  std::vector<std::string> first_word;
  std::vector<std::string> second_word;
};

class UserNamesData {
 public:
  // The run's word lists: a part of the session.
  struct RunData {
    UserData userData;
    bool loaded = false;
  };
  static RunData& Run();

  // Loads the word lists from the resource "names" (once per run; later calls keep them).
  static void InitUserNames();
  // first word, "_", second word and three digits, all in lower case.
  static std::string GenerateRandomNamePopUp();
};

namespace names {

// The characters a name may hold (the last one is a space).
extern const std::string_view kStringInput;

// `value` without the characters that are not in kStringInput.
std::string FilterName(std::string_view value);
// Upper case of the letters of kStringInput (ASCII and the accented Latin ones).
std::string UpperName(std::string_view value);
// Not empty nor one character once blanks around it are gone, and no refused word inside.
bool AcceptName(std::string_view value);

}  // namespace names
}  // namespace zintora
