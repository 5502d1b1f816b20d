// Unicode punctuation and spacing that ReaderCode has no code of its own for, and the ASCII code
// each becomes. One table for every way text enters as Unicode: the content tool's article
// sources and the Search dialog's edit, so a pattern typed or pasted meets the stored text.
#pragma once

#include <cstdint>

// The ASCII code for c: maqaf and the dashes as '-', sof pasuq as ':', geresh and the single
// curly quotes as '\'', gershayim and the double curly quotes as '"', the no-break space and
// the tab as a space. 0 for every other character.
std::uint8_t PunctuationCode(char32_t c);
