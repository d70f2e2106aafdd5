#pragma once
// Where the game joins the scene that app/Scene builds.
namespace engine {
class GameObject;
}

// Puts the application root and the keyboard shortcuts on the UI root, with every hook they
// and the automation dump reach the screens and the table by (app/GameAttach.cpp).
void AttachGame(engine::GameObject* uiRoot);
// The table's part of that: the root's hooks into the game page, the dump's game and
// options, and the card template (app/GameDump.cpp).
void AttachTable();
