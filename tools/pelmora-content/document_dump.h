// A decoded article or index written out as readable UTF-8: each record, what its bytes mean,
// its text back in reading order with its points, and its codes as stored.
#pragma once

#include <string>

#include "tools/pelmora-content/hebrew_text.h"

enum class DocumentKind { Article, Index };

// Guesses the kind of a decoded document: an index record's second byte carries its Id's
// GroupBit or ArticleBit, a title's second byte (its Indent) is 0.
DocumentKind GuessDocumentKind(const Codes& document);

std::string DumpDocument(const Codes& document, DocumentKind kind);

// The texts of a decoded document in reading order, in record order (for the round-trip check).
// Gives false when the records run past the end of the bytes.
bool DocumentTexts(const Codes& document, DocumentKind kind, std::vector<Codes>* texts);
