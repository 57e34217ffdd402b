// Loading the package descriptor and walking its elements.
#include "Package/FileHandle.h"
#include "Package/PackageDescription.h"
#include "Package/PackageResults.h"
#include "Package/PackageXmlText.h"
#include "Package/TarArchive.h"
#include "TavuLog.h"

#include <cerrno>
#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <unistd.h>

using namespace tavu::package;

namespace {

// No network, no DTD, no entity substitution, no huge-document mode (which
// keeps libxml2's nesting and text limits), and no libxml2 messages on the
// operator's console.
constexpr int parseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Lets a unique_ptr own the parser context, so that each return of the load frees it.
struct ParserCtxtFreer {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

// Reached through the context's _private pointer, because the callback is handed nothing but the
// context. It lives on the stack of loadPkgDescriptionFromMemory, which outlasts the parse.
struct ParseGuard {
    bool declaredEntity = false;
};

// A descriptor has no use for entities; refusing their declaration stops
// both external entities and expansion bombs before they exist.
void refuseEntityDeclaration(void* ctx, const xmlChar* /*name*/, int /*type*/,
                             const xmlChar* /*publicId*/, const xmlChar* /*systemId*/,
                             xmlChar* /*content*/)
{
    auto* ctxt = static_cast<xmlParserCtxt*>(ctx);
    // Set before the parser is stopped; the load tests this flag beside the document pointer, so a
    // declaration is refused whatever the parser returns.
    static_cast<ParseGuard*>(ctxt->_private)->declaredEntity = true;
    xmlStopParser(ctxt);
}

// Null gives the parser no input for the resource, so nothing outside the descriptor is read.
xmlParserInput* refuseExternalResource(void* /*ctx*/, const xmlChar* /*publicId*/,
                                       const xmlChar* /*systemId*/)
{
    return nullptr;
}

// Reads at most maxDescriptorBytes + 1 bytes; false when the file cannot be
// read or is larger than the limit.
bool readDescriptor(const std::string& fileName, std::string& text)
{
    const UniqueFd fd(open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        // Saved first, since the calls that build the log line may change errno.
        const int error = errno;
        TAVU_LOG("Could not open %s - %s", fileName.c_str(), errorText(error).c_str());
        return false;
    }
    // The one byte beyond the limit reveals a file that is too large: a file of exactly
    // maxDescriptorBytes passes, a longer one fills the extra byte and is refused below.
    text.resize(maxDescriptorBytes + 1);
    const std::int64_t count = readFull(fd.get(), text.data(), text.size());
    if (count < 0) {
        const int error = errno;
        TAVU_LOG("Could not read %s - %s", fileName.c_str(), errorText(error).c_str());
        return false;
    }
    if (static_cast<std::size_t>(count) > maxDescriptorBytes) {
        TAVU_LOG("%s is larger than %zu bytes", fileName.c_str(), maxDescriptorBytes);
        return false;
    }
    text.resize(static_cast<std::size_t>(count));
    return true;
}

} // namespace

// Gives nothing for a null element, for one without text and for an empty text alike, so callers
// can pass a lookup result straight in and need a single test.
std::optional<std::string> xmlElementText(const xmlNode* element)
{
    if (element == nullptr) {
        return std::nullopt;
    }
    xmlChar* text = xmlNodeListGetString(element->doc, element->children, 1);
    if (text == nullptr) {
        return std::nullopt;
    }
    // Copied before the release: the text was allocated by libxml2 and has to go back through
    // xmlFree.
    std::string value(reinterpret_cast<const char*>(text));
    xmlFree(text);
    if (value.empty()) {
        return std::nullopt;
    }
    return value;
}

// Clears `out` first and fills it last, so a failure leaves it empty rather than holding an
// earlier document.
int loadPkgDescriptionFromMemory(const char* data, std::size_t size, packageDocument& out)
{
    out = packageDocument{};
    const std::unique_ptr<xmlParserCtxt, ParserCtxtFreer> ctxt(xmlNewParserCtxt());
    if (!ctxt || size > maxDescriptorBytes) {
        TAVU_LOG("Document not parsed successfully. ");
        return PACKAGE_DESCRIPTION_NOT_PARSED;
    }
    ParseGuard guard;
    ctxt->_private = &guard;
    // Both handlers have to be in place before the read below, since declarations are met while
    // parsing.
    ctxt->sax->entityDecl = refuseEntityDeclaration;
    ctxt->sax->resolveEntity = refuseExternalResource;
    std::unique_ptr<xmlDoc, XmlDocFreer> doc(xmlCtxtReadMemory(
        ctxt.get(), data, static_cast<int>(size), nullptr, nullptr, parseOptions));
    if (!doc || guard.declaredEntity) {
        if (guard.declaredEntity) {
            TAVU_LOG("The package description declares entities; refused");
        }
        TAVU_LOG("Document not parsed successfully. ");
        return PACKAGE_DESCRIPTION_NOT_PARSED;
    }
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (root == nullptr) {
        TAVU_LOG("empty document");
        return PACKAGE_DESCRIPTION_EMPTY;
    }
    if (xmlStrcmp(root->name, BAD_CAST "PackageDesc") != 0 &&
        xmlStrcmp(root->name, BAD_CAST "PackageDescription") != 0) {
        TAVU_LOG("Document of the wrong type, root node must be either PackageDesc or "
                 "PackageDescription");
        return PACKAGE_DESCRIPTION_INVALID;
    }
    // The root points into the tree that `doc` owns. Moving the owner does not move the tree, so
    // the pointer stays good, but no longer than `out.doc` lives.
    out.doc = std::move(doc);
    out.root = root;
    return 0;
}

int loadPkgDescription(const std::string& fileName, packageDocument& out)
{
    // Cleared here too, because a failed read returns before the function below could do it.
    out = packageDocument{};
    std::string text;
    if (!readDescriptor(fileName, text)) {
        TAVU_LOG("Document not parsed successfully. ");
        return PACKAGE_DESCRIPTION_NOT_PARSED;
    }
    return loadPkgDescriptionFromMemory(text.data(), text.size(), out);
}

// Looks at direct children alone and returns the first match in document order, skipping text and
// comment nodes. Null in gives null out, so lookups can be chained without a test between them.
xmlNode* xml_getChild_ByName(const xmlNode* element, const char* name)
{
    if (element == nullptr) {
        return nullptr;
    }
    for (xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && xmlStrcmp(child->name, BAD_CAST name) == 0) {
            return child;
        }
    }
    return nullptr;
}

// Takes the name from the node itself and searches forward, which lets a loop started by
// xml_getChild_ByName visit the elements of one name and pass over others in between.
xmlNode* xml_getSibling_ByName(const xmlNode* node)
{
    if (node == nullptr) {
        return nullptr;
    }
    for (xmlNode* sibling = node->next; sibling != nullptr; sibling = sibling->next) {
        if (sibling->type == XML_ELEMENT_NODE && xmlStrcmp(sibling->name, node->name) == 0) {
            return sibling;
        }
    }
    return nullptr;
}

// Collects the image file names whatever their ImageType, duplicates included. A missing location
// or name text ends with 1, and the names found before it stay in `names`.
int getImageNames(std::vector<std::string>& names, const packageDocument& document)
{
    const xmlNode* images = xml_getChild_ByName(document.root, "Images");
    if (images == nullptr) {
        TAVU_LOG("failed xml_getChild_ByName for %s", "Images");
        return 1;
    }
    const xmlNode* image = xml_getChild_ByName(images, "Image");
    if (image == nullptr) {
        TAVU_LOG("failed xml_getChild_ByName for %s", "Image");
        return 1;
    }
    for (; image != nullptr; image = xml_getSibling_ByName(image)) {
        const xmlNode* location = xml_getChild_ByName(image, "ImageLocation");
        if (location == nullptr) {
            TAVU_LOG("failed xml_getChild_ByName for %s", "ImageLocation");
            return 1;
        }
        const std::optional<std::string> name = xmlElementText(location);
        if (!name) {
            TAVU_LOG("xmlNodeListGetString failed");
            return 1;
        }
        if (!isPlainFileName(*name)) {
            TAVU_LOG("Image location %s is not a plain file name; the image is refused",
                     name->c_str());
            // A refused name skips just this image, so 0 can be returned with fewer names than
            // images, or none.
            continue;
        }
        names.push_back(*name);
    }
    return 0;
}
