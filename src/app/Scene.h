#pragma once
// The only scene: the UI root (design space, base panel) with its event camera, and the
// game on it.
namespace engine {
class GameObject;
}

// Builds the UI root, its base panel and camera; with `withGame` also the application root
// that starts the game.
engine::GameObject* BuildScene(bool withGame);
