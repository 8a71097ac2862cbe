#pragma once

#include "content/files/import_text.h"
#include "content/files/read_result.h"
#include "content/files/xml/xml_reader.h"

#include <string>
#include <string_view>

// A QTI 2.1 or 2.2 item (<assessmentItem>) with a matchInteraction: the
// first simpleMatchSet is the left list, the second the right list, the
// correct response's pairs ("L R") the pairs. A choice in no pair is a phrase
// without a partner; a right choice paired with several left choices is that
// one answer offered to each. The prompt is the instruction, the item's title
// the title. The mapping's weights are not read: every line counts one.
namespace kiv::content::files {

inline constexpr std::string_view kQti21Namespace = "http://www.imsglobal.org/xsd/imsqti_v2p1";
inline constexpr std::string_view kQti22Namespace = "http://www.imsglobal.org/xsd/imsqti_v2p2";

// Where the pictures of an item come from: the folder of a bare item, the
// package of one in a content package. A picture in a left choice (<img
// src>, <object data>) is the picture of its item; a choice that is only a
// picture is named by the picture's alt text.
class ItemPictures {
public:
    virtual ~ItemPictures() = default;
    // Gives `pair` the picture at `address` as the item writes it, or adds
    // the error that says why it cannot, at `where`.
    virtual void give(std::string_view address, SourcePosition where, AuthoredPair& pair,
                      AuthoredTestBuilder& builder) = 0;
};

// The pictures of a bare item: files beside it, by the relative address.
class FolderItemPictures : public ItemPictures {
public:
    void give(std::string_view address, SourcePosition where, AuthoredPair& pair,
              AuthoredTestBuilder& builder) override;
};

ReadResult read_qti_test(const std::string& file_name, std::string_view bytes);

// Whether the root element is a QTI 2.1 or 2.2 <assessmentItem>.
bool is_qti_root(const XmlNode& root);

// The same from an already parsed document, whose root is <assessmentItem>.
ReadResult qti_test_from_xml(const std::string& file_name, const XmlNode& item);
ReadResult qti_test_from_xml(const std::string& file_name, const XmlNode& item,
                             ItemPictures& pictures);

} // namespace kiv::content::files
