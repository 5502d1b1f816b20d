// The reader view's part of the script's `state` output: its rows, lines and match range.
#include <string>

#include "reader/article_view.h"
#include "shell/script_verbs.h"
#include "state/app_state.h"

void AppendViewState(std::string* out) {
    const ArticleView* view = gApp.View;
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
}
