// The C names a conversion's files declare: the override its kind was given (name=, nametil=...,
// the creation form's C name), else the identifier the element's name gives.
#pragma once

#include <string>
#include <vector>

#include "base/element.h"
#include "convert/conversion_request.h"

// The name the written file of `record` declares its data with (before the kind's suffix).
std::string WrittenCName(const Element& record, const ConversionCNames& names);

// The notices (c_identifier.h) for the elements a conversion is about to write whose names are
// no identifiers and whose C names were derived from them.
std::vector<std::string> CNameNotices(const std::vector<Element>& toWrite,
                                      const ConversionCNames& names);
