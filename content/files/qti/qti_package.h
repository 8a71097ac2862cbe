#pragma once

#include "content/files/read_result.h"

#include <string>
#include <string_view>

// A QTI content package, as learning platforms exchange QTI: a ZIP file with
// imsmanifest.xml at its root, which names the item files (resources of type
// imsqti_item_xmlv2p1 or imsqti_item_xmlv2p2), and the pictures the items
// show. The items with a matchInteraction are the package's questions, of
// which the selector chooses one (the first by default); it is read as a bare
// item is, its pictures taken from the package with the limits of a picture
// beside a test. Errors in an item name it as "package.zip/folder/item.xml".
namespace kiv::content::files {

ReadResult read_qti_package(const std::string& file_name, std::string_view bytes,
                            const QuestionSelector& selector);

// Whether the bytes start as a ZIP file does.
bool looks_like_zip(std::string_view bytes);

} // namespace kiv::content::files
