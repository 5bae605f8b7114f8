/*
 * Words Expat's error codes in German, as a bare reason without file name or position, which the
 * caller has to add.
 */
#include "base/Xml.h"

namespace pavona::base {

std::string GermanXmlError(XML_Error code) {
    switch (code) {
        case XML_ERROR_NO_MEMORY:
            return "nicht genug Speicher";
        case XML_ERROR_SYNTAX:
            return "Syntaxfehler";
        case XML_ERROR_NO_ELEMENTS:
            return "kein Element";
        case XML_ERROR_INVALID_TOKEN:
            return "ungültiges Zeichen";
        case XML_ERROR_UNCLOSED_TOKEN:
            return "unvollständiges Element (die Datei endet mitten darin)";
        case XML_ERROR_PARTIAL_CHAR:
            return "unvollständiges Zeichen";
        case XML_ERROR_TAG_MISMATCH:
            return "schließendes Element passt nicht zum öffnenden";
        case XML_ERROR_DUPLICATE_ATTRIBUTE:
            return "doppeltes Attribut";
        case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
            return "Text nach dem Ende des Dokuments";
        case XML_ERROR_UNDEFINED_ENTITY:
            return "unbekannte Entität";
        case XML_ERROR_UNBOUND_PREFIX:
            return "Namensraum-Präfix ohne Deklaration";
        // Both encoding errors share one text, so the message does not tell them apart.
        case XML_ERROR_UNKNOWN_ENCODING:
        case XML_ERROR_INCORRECT_ENCODING:
            return "unbekannte oder falsche Zeichenkodierung";
        // Codes without a German text keep their number and Expat's English wording, so they can
        // still be looked up: XML_ERROR_ASYNC_ENTITY gives "Fehler 13 (asynchronous entity)". A
        // case added above replaces this form for its code.
        default:
            return std::string("Fehler ") + std::to_string(static_cast<int>(code)) + " (" +
                   XML_ErrorString(code) + ")";
    }
}

}  // namespace pavona::base
