#pragma once

#include "base/picture_decoder.h"
#include "content/files/authored_test.h"
#include "content/files/file_access.h"
#include "content/files/layout.h"

#include <string>
#include <vector>

namespace kiv::content::files {

// Reads the pictures a laid-out test names from `files` and decodes them
// through `decoder` into its slots, each name once: a name relative to the
// test's folder and staying inside it, a file within the size limit, a
// picture within the pixel limits (one picture, and all of a test together).
// Sets the picture flags: as the test stores them, or one per item that has
// a picture. Gives the errors, one per picture that could not be shown.
std::vector<LoadError> load_test_pictures(const AuthoredTest& test, LaidOutTest& laid_out,
                                          const std::string& file_name, const FileAccess& files,
                                          const base::PictureDecoder& decoder);

} // namespace kiv::content::files
