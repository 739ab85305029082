#pragma once
// The values through which the chooser dialogs hand their choices back to the
// main window, kept for the run and never saved.

#include <string>

namespace tavik {

struct SharedPaths {
    std::string DatPath;
    std::string FcvPath;
    std::string CPath;
    std::string AsmPath;
    std::string PdfPath;  // the print sheet saved as PDF where no printer is installed
    std::string PngPath;  // the picture last imported
    bool RleFlag = false;
    int StartLine = 0;
    int EndLine = 23;
};

}  // namespace tavik
