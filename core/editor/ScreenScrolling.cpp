/*
 * Each command scrolls the name table by one cell, then takes one shared path that redraws and
 * shows the screen view and sets Modified.
 */
#include "editor/EditorSession.h"
#include "editor/ScreenOps.h"

namespace tavik {

namespace {

void ShowScrolledScreen(EditorSession& session) {
    session.DrawScreen();
    session.views.ecran.show();
    session.state.Modified = true;
}

}  // namespace

void EditorSession::ScrollScreenUp() {
    // The qualifier picks the free function; an unqualified call would find this member, which
    // takes no argument.
    tavik::ScrollScreenUp(set);
    ShowScrolledScreen(*this);
}

void EditorSession::ScrollScreenDown() {
    tavik::ScrollScreenDown(set);
    ShowScrolledScreen(*this);
}

void EditorSession::ScrollScreenLeft() {
    tavik::ScrollScreenLeft(set);
    ShowScrolledScreen(*this);
}

void EditorSession::ScrollScreenRight() {
    tavik::ScrollScreenRight(set);
    ShowScrolledScreen(*this);
}

}  // namespace tavik
