#pragma once

// Declarations of the ui module's types, for headers that only name them.
namespace platform {

class Button;
class Canvas;
class CanvasGroup;
class CanvasScaler;
class EventTrigger;
class Graphic;
class Image;
class PointerDispatch;
class RectLayout;
class RectMask;
class ScrollView;
class Selectable;
class Slider;
class TextLabel;
class UiPointerHandler;
class UiSystem;
struct ColorBlock;
struct PointerEventData;
struct UiView;

} // namespace platform
