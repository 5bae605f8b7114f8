#pragma once
// The German words for what expat found wrong, shared by every reader of XML files.

#include <expat.h>

#include <string>

namespace pavona::base {

// The error in German; codes without a German text keep expat's number and English words.
std::string GermanXmlError(XML_Error code);

}  // namespace pavona::base
