#pragma once

namespace engine {
class Ref;
}

// Where the application layer finds the board view (the bottom inset, the
// smart-fill state, the change notifier's "view has loaded" code). Until a
// board view class exists these find nothing.

// True when `object` is a board view.
bool isBoardView(const engine::Ref* object);
