/*
 * Turns a content set's value into text: 1 gives "data_worldwide", an unnamed 7 gives "7".
 */
#include "game/data/DataEnums.h"

namespace zintora {

std::string DataBaseName(DataBase value) {
  switch (value) {
    case DataBase::data_worldwide: return "data_worldwide";
  }
  return std::to_string(static_cast<int32_t>(value));
}

std::string DataBaseName(int32_t value) { return DataBaseName(static_cast<DataBase>(value)); }

}  // namespace zintora
