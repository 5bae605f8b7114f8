#pragma once
// The federation's schema, where the checkout has it beside the project (../shared/formats/), as
// the judge of every report the tests write. It is the federation's document and is not copied
// into the project; without it the validation is skipped, and says so once.

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <filesystem>
#include <iostream>
#include <string>

namespace pavona::testing {

inline xmlSchemaPtr DsbSchema() {
    static xmlSchemaPtr schema = [] {
        const std::filesystem::path path = PAVONA_DSB_SCHEMA;
        if (!std::filesystem::exists(path)) {
            std::cerr << "Schema " << path
                      << " nicht vorhanden: die Prüfung gegen das XSD wird übersprungen\n";
            return xmlSchemaPtr{};
        }
        xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(path.c_str());
        xmlSchemaPtr parsed = xmlSchemaParse(parser);
        xmlSchemaFreeParserCtxt(parser);
        return parsed;
    }();
    return schema;
}

// The validator's messages; empty when the report is valid or there is no schema to check with.
inline std::string SchemaErrors(const std::string& xml) {
    xmlSchemaPtr schema = DsbSchema();
    if (schema == nullptr) {
        return {};
    }
    std::string errors;
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "report.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) {
        return "nicht wohlgeformt";
    }
    xmlSchemaValidCtxtPtr context = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(
        context,
        [](void* out, xmlErrorPtr error) {
            *static_cast<std::string*>(out) +=
                "Zeile " + std::to_string(error->line) + ": " + error->message;
        },
        &errors);
    const int result = xmlSchemaValidateDoc(context, doc);
    xmlSchemaFreeValidCtxt(context);
    xmlFreeDoc(doc);
    if (result != 0 && errors.empty()) {
        errors = "ungültig";
    }
    return errors;
}

}  // namespace pavona::testing

// Every report a test writes that is meant to be complete goes through this.
#define EXPECT_VALID_REPORT(xml) EXPECT_EQ(::pavona::testing::SchemaErrors(xml), "") << (xml)
