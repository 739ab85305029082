#pragma once
// The commands of tavik-cli, one file each. args are the arguments after the
// command's name; the result is the exit code: 0 done, 1 failed, 2 bad usage.

#include <string>
#include <vector>

namespace tavik::cli {

int RunNew(const std::vector<std::string>& args);
int RunRender(const std::vector<std::string>& args);
int RunPrint(const std::vector<std::string>& args);
int RunExportC(const std::vector<std::string>& args);
int RunExportAsm(const std::vector<std::string>& args);
int RunSaveFont(const std::vector<std::string>& args);
int RunLoadFont(const std::vector<std::string>& args);
int RunImport(const std::vector<std::string>& args);
int RunRom(const std::vector<std::string>& args);
int RunProject(const std::vector<std::string>& args);

}  // namespace tavik::cli
