// The views' part of the script's `state` output: the reader's rows, lines and match range,
// and while Choose Section is open its outline's rows.
#include <cstdio>
#include <string>
#include <vector>

#include "index/choose_section.h"
#include "platform/api.h"
#include "reader/article_view.h"
#include "shell/script_verbs.h"
#include "state/app_state.h"
#include "state/palette.h"

// Both functions here append name=value lines to the caller's string, and each appends nothing
// when its view is absent. The plain numbers go through a small table, so their output order is
// the table's order; values that need computing follow it. Positions held in client coordinates
// are turned into screen pixels before they are printed.
void AppendViewState(std::string* out) {
    ArticleView* view = gApp.View;
    if (!view) return;
    const struct {
        const char* name;
        long value;
    } fields[] = {
        {"TopRow", view->TopRow},           {"DisplayRows", view->DisplayRows},
        {"LineCount", view->LineCount},     {"MaxTopRow", view->MaxTopRow},
        {"PaintedRows", view->PaintedRows}, {"MatchStart", view->MatchStart},
        {"MatchEnd", view->MatchEnd},
    };
    for (const auto& field : fields) {
        *out += field.name;
        *out += '=';
        *out += std::to_string(field.value);
        *out += '\n';
    }
    // The body font as drawn and the text column's edges in screen pixels.
    POINT left{view->Left, view->Top};
    POINT right{view->Left + view->Width, view->Top};
    // Without a main window the edges stay in client coordinates, so TextLeft is then view->Left
    // itself.
    if (gApp.MainWindow) {
        ClientToScreen(gApp.MainWindow, &left);
        ClientToScreen(gApp.MainWindow, &right);
    }
    *out += "TextHeight=" + std::to_string(BodyTextHeight(view)) + '\n';
    *out += "TextLeft=" + std::to_string(left.x) + '\n';
    *out += "TextRight=" + std::to_string(right.x) + '\n';
    *out += DarkPaletteInUse() ? "Theme=dark\n" : "Theme=light\n";
    *out += std::string("ShowPoints=") + (gApp.HidePoints ? "0" : "1") + '\n';
}

void AppendIndexState(std::string* out) {
    const ChooseSectionState* section = RunningChooseSection();
    if (!section || !section->Outline) return;
    const IndexView* view = section->Outline;
    const struct {
        const char* name;
        long value;
    } fields[] = {
        {"IndexTopRow", view->TopRow},
        {"IndexVisibleRows", view->VisibleRows},
        {"IndexMaxTopRow", view->MaxTopRow},
        {"IndexPaintedRows", view->PaintedRows},
    };
    for (const auto& field : fields) {
        *out += field.name;
        *out += '=';
        *out += std::to_string(field.value);
        *out += '\n';
    }
    // A negative count converted to the vector's unsigned size would ask for a huge allocation, so
    // anything below 1 gives an empty buffer.
    std::vector<PaintedIndexRow> rows(view->PaintedRows > 0 ? view->PaintedRows : 0);
    const int n = ListPaintedIndexRows(view, rows.data(), static_cast<int>(rows.size()));
    POINT origin{0, 0};
    ClientToScreen(section->Dialog, &origin);
    std::string list;
    char item[40];
    // The second bound keeps the index inside the buffer even if the returned count is larger than
    // it.
    for (int i = 0; i < n && i < static_cast<int>(rows.size()); ++i) {
        // With origin.y 100, a second row of Id 0x12, Y 20 and Height 16 becomes ",0x0012:120:16".
        // With 32-bit numbers the longest item is 35 characters, so 40 bytes hold it and its
        // terminator.
        std::snprintf(item, sizeof item, "%s0x%04X:%d:%d", i ? "," : "", rows[i].Id,
                      origin.y + rows[i].Y, rows[i].Height);
        list += item;
    }
    *out += "IndexRows=" + list + '\n';
}
