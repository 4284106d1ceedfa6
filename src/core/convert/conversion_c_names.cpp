/*
 * Chooses the C name of a written element, taking the override for its kind unless that is empty
 * and otherwise the identifier made from its own name, and collects for the notices the elements
 * whose declared name equals that identifier.
 */
#include "convert/conversion_c_names.h"

#include "formats/c_identifier.h"

namespace {
const std::string& OverrideFor(const Element& record, const ConversionCNames& names) {
    switch (record.Type()) {
        case TYPE_TILESET:
            return names.tileset;
        case TYPE_BITMAP:
            return names.bitmap;
        case TYPE_PALETTE:
            return names.palette;
        default:
            return names.map;
    }
}
}  // namespace

std::string WrittenCName(const Element& record, const ConversionCNames& names) {
    const std::string& override = OverrideFor(record, names);
    return override.empty() ? CIdentifierFrom(record.name) : override;
}

std::vector<std::string> CNameNotices(const std::vector<Element>& toWrite,
                                      const ConversionCNames& names) {
    std::vector<std::string> derived;
    for (const Element& record : toWrite) {
        // The resulting names are compared, not the presence of an override, so an override
        // spelled like the derived identifier is listed too.
        if (WrittenCName(record, names) == CIdentifierFrom(record.name)) {
            derived.push_back(record.name);
        }
    }
    return CNameNotices(derived);
}
