// The UI toolkit as the scripts see it (namespace table ui): UiObject and its kinds (UiComponent,
// UiButton, UiTextField, UiRichTextField, UiImage, UiGraph, UiLoader, UiProgressBar, UiSlider),
// Controller, Transition, UiRoot, UiPackage, the Stage's touch queries, the events and the enumerations.
//
// Objects reach scripts as their kind (a package's button is a ui.UiButton), shared with the tree that
// holds them. Events are `obj.onClick:Add(fn)`, `:Remove(fn)` (the same function), `:Set(fn)`, `:Clear()`;
// a handler gets the event context, valid during the call. Packages are named: `ui.UiPackage.AddPackage`
// yields a handle that looks its package up by name, so a removed package reads as gone.
#pragma once

#include "luabind/state.h"

namespace lua {

void RegisterUiBindings(luabind::State& state);

}  // namespace lua
