#pragma once
// Whole-file reading and crash-safe writing.

#include <functional>
#include <string>

namespace tavik {

// Reads the whole file into bytes. On failure returns false, leaves bytes as it
// was and sets *error to "Cannot read PATH: REASON".
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error);

// Replaces the file's content by bytes: the bytes go into a fresh temporary
// file in the same folder, which is flushed to disk and then renamed over the
// target, so the target holds either its old or its new content, never a mix.
// On failure returns false, removes the temporary file, leaves the target
// untouched and sets *error to "Cannot write PATH: REASON".
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error);

namespace detail {

// Steps of WriteFileAtomically at which a test can inject a failure.
enum class WriteStep { Create, Write, Sync, Close, Rename };

// Called before each step (Write once per chunk written); a non-zero result
// makes the step fail with that errno value. An empty hook removes the fault.
using WriteFaultHook = std::function<int(WriteStep)>;
void SetWriteFaultHook(WriteFaultHook hook);

// Size of the chunks WriteFileAtomically hands to write().
constexpr std::size_t kWriteChunk = 4096;

}  // namespace detail
}  // namespace tavik
