#include "files/DatFile.h"

namespace tavik {

int HexValue(std::string_view) { return 0; }
std::string DatFileBytes(const GraphicsSet&) { return {}; }
void ReadDatBytes(std::string_view, GraphicsSet&) {}
bool IsDatFile(const std::string&) { return false; }
bool WriteDatFile(const std::string&, const GraphicsSet&, std::string* error) {
    if (error) *error = "not implemented";
    return false;
}
bool ReadDatFile(const std::string&, GraphicsSet&, std::string* error) {
    if (error) *error = "not implemented";
    return false;
}

}  // namespace tavik
