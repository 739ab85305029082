// The project reader on any bytes: a refusal names a member or the text's
// position and leaves the project as it was; a project it loads is written
// and read back unchanged, and its file written again is the same file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "files/ProjectFile.h"

using namespace tavik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Project before = ProjectOfSet(NewGraphicsSet());
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    Project project = before;
    const ProjectLoad load = ReadProjectBytes("in.tavik", bytes, project);
    if (!load.loaded) {
        FUZZ_CHECK(load.refusal.starts_with("in.tavik"));
        FUZZ_CHECK(project == before);
        return 0;
    }
    FUZZ_CHECK(ProjectRefusal(project).empty());
    const std::string written = ProjectFileBytes(project);
    Project again;
    const ProjectLoad reload = ReadProjectBytes("out.tavik", written, again);
    FUZZ_CHECK(reload.loaded);
    FUZZ_CHECK(again == project);
    FUZZ_CHECK(ProjectFileBytes(again) == written);
    return 0;
}
