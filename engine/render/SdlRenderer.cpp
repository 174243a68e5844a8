/*
 * Draws through SDL, either into a window or onto an off-screen surface. Draw calls are queued in
 * SDL's renderer, except that suitable headless draws to the screen are written straight into the
 * surface by the span code, after the queue has been flushed. The two creating functions build a
 * device, a renderer with its window or surface, and pass it to the one renderer class; textures
 * share ownership of that device. Float colours become bytes here, and picture pixels cross as
 * RGBA bytes. The base class's numbering and its default for filled textures live here as well.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpanRaster.h"

namespace engine::render {

Renderer::Renderer() {
    // Starts at 1, so the 0 that a picture or render target begins with matches no renderer.
    static std::uint64_t next = 1;
    id_ = next++;
}

// The image's rows are packed, hence a pitch of four bytes per pixel. The pixels exist twice until
// the image goes at the end of the call.
std::shared_ptr<Texture> Renderer::CreateFilledTexture(int width, int height,
                                                       const TextureFill& fill) {
    Image image(width, height);
    if (!fill(image.pixels.data(), width * 4)) {
        return nullptr;
    }
    return CreateTexture(image);
}

namespace {

// Owns the SDL objects; textures keep it alive so that none outlives its renderer.
struct SdlDevice {
    // A window device leaves surface null, and a headless one leaves window null.
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    // The renderer goes first because it draws into the surface or window freed after it. SDL does
    // not free the surface of a software renderer, so that is done here. The subsystems are
    // started for a window only, so a headless device leaves them alone.
    ~SdlDevice() {
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (surface) {
            SDL_FreeSurface(surface);
        }
        if (window) {
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
    }
};

class SdlTexture final : public Texture {
public:
    SdlTexture(std::shared_ptr<SdlDevice> device, SDL_Texture* t, int w, int h, bool target,
               bool lockable = false)
        : Texture(w, h, target), device_(std::move(device)), texture_(t), lockable_(lockable) {}
    // The body runs before device_ is let go, so the SDL renderer that made the texture still
    // exists here, even when this is the last holder of the device.
    ~SdlTexture() override { SDL_DestroyTexture(texture_); }
    SDL_Texture* get() const { return texture_; }
    // The software renderer's streaming textures are their own pixels, so they can be
    // read back for drawing in spans.
    bool lockable() const { return lockable_; }

private:
    std::shared_ptr<SdlDevice> device_;
    SDL_Texture* texture_;
    bool lockable_;
};

// Values outside 0 to 1 are clamped first, as a cast alone would wrap or be undefined. 0.5 gives
// 127.5, which rounds to 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Keys with the same effect share a name: the keypad's Enter is "Return", and Android's back
// button is "Escape". Keys not listed get SDL's own name.
std::string KeyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "Escape";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "Return";
        case SDLK_BACKSPACE:
            return "Backspace";
        case SDLK_DELETE:
            return "Delete";
        case SDLK_TAB:
            return "Tab";
        case SDLK_LEFT:
            return "Left";
        case SDLK_RIGHT:
            return "Right";
        case SDLK_HOME:
            return "Home";
        case SDLK_END:
            return "End";
        default:
            return SDL_GetKeyName(key);
    }
}

class SdlRenderer final : public Renderer {
public:
    SdlRenderer(std::shared_ptr<SdlDevice> device, bool headless, std::string name)
        : device_(std::move(device)), headless_(headless), name_(std::move(name)) {
        // The draws count on blending being on; FillRect turns it off for a moment and puts it
        // back.
        SDL_SetRenderDrawBlendMode(device_->renderer, SDL_BLENDMODE_BLEND);
        vertices_.reserve(4096);
    }

    int width() const override { return Size().first; }
    int height() const override { return Size().second; }
    bool headless() const override { return headless_; }
    std::string name() const override { return name_; }

    // SDL refuses a texture with a side of 0, so each side is at least 1 there, while the Texture
    // reports the image's own size. That size is what UpdateTexture compares, and an empty image
    // leaves the pixels unwritten.
    std::shared_ptr<Texture> CreateTexture(const Image& image) override {
        // Headless, streaming: the same surface as a static texture, but readable.
        SDL_Texture* t =
            SDL_CreateTexture(device_->renderer, SDL_PIXELFORMAT_RGBA32,
                              headless_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                              std::max(image.width, 1), std::max(image.height, 1));
        if (!t) {
            Log::Error(std::string("Texture could not be created: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        auto texture =
            std::make_shared<SdlTexture>(device_, t, image.width, image.height, false, headless_);
        UpdateTexture(*texture, image);
        return texture;
    }

    std::shared_ptr<Texture> CreateFilledTexture(int width, int height,
                                                 const TextureFill& fill) override {
        if (!headless_) {
            // Window back ends keep a second copy of a streaming texture's pixels.
            return Renderer::CreateFilledTexture(width, height, fill);
        }
        // The software renderer's streaming texture is its own pixels: the picture
        // is written there and held once.
        SDL_Texture* t =
            SDL_CreateTexture(device_->renderer, SDL_PIXELFORMAT_RGBA32,
                              SDL_TEXTUREACCESS_STREAMING, std::max(width, 1), std::max(height, 1));
        if (!t) {
            Log::Error(std::string("Texture could not be created: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        auto texture = std::make_shared<SdlTexture>(device_, t, width, height, false, true);
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
            Log::Error(std::string("Texture could not be written: ") + SDL_GetError());
            return nullptr;
        }
        // The pitch is SDL's and may be more than four bytes per pixel, so fill has to step rows
        // by it. The texture is unlocked whether or not fill succeeds; on failure the pointer
        // returned is null and the texture is destroyed with its last holder.
        const bool ok = fill(static_cast<std::uint32_t*>(pixels), pitch);
        SDL_UnlockTexture(t);
        return ok ? texture : nullptr;
    }

    void UpdateTexture(Texture& texture, const Image& image) override {
        // SDL reads as many rows and columns as the texture has, so a smaller image would be read
        // past its end. A mismatch leaves the texture as it was; Picture makes a new texture when
        // the size changes.
        if (image.Empty() || image.width != texture.width() || image.height != texture.height()) {
            return;
        }
        SDL_UpdateTexture(static_cast<SdlTexture&>(texture).get(), nullptr, image.pixels.data(),
                          image.width * 4);
    }

    std::shared_ptr<Texture> CreateTargetTexture(int w, int h) override {
        SDL_Texture* t =
            SDL_CreateTexture(device_->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                              std::max(w, 1), std::max(h, 1));
        if (!t) {
            Log::Error(std::string("Render target could not be created: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // Not marked lockable, so drawing a render target onto the screen goes through SDL and not
        // through the span copy.
        return std::make_shared<SdlTexture>(device_, t, w, h, true);
    }

    void SetTarget(Texture* target) override {
        // Remembered only to tell whether draws go to the screen. It is not owned and not
        // dereferenced later.
        target_ = target;
        SDL_SetRenderTarget(device_->renderer,
                            target ? static_cast<SdlTexture*>(target)->get() : nullptr);
    }

    void Clear(Color c) override {
        SDL_SetRenderDrawColor(device_->renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b),
                               ToByte(c.a));
        // Covers the whole target: SDL ignores the clip and the blend mode for this call.
        SDL_RenderClear(device_->renderer);
    }

    void SetClip(const Rect* clip) override {
        hasClip_ = clip != nullptr;
        if (!clip) {
            SDL_RenderSetClipRect(device_->renderer, nullptr);
            return;
        }
        SDL_Rect r{static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
                   static_cast<int>(std::ceil(clip->width)),
                   static_cast<int>(std::ceil(clip->height))};
        // The span code bypasses SDL's clipping, so it needs the same whole-pixel rectangle for
        // itself. After a null clip the old values stay here, and hasClip_ says they do not count.
        clip_ = {r.x, r.y, r.w, r.h};
        SDL_RenderSetClipRect(device_->renderer, &r);
    }

    void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount) override {
        if (vertexCount <= 0) {
            return;
        }
        // A background's corner gradient is two triangles over the whole screen, which
        // the software rasterizer draws pixel by pixel through a temporary surface.
        spans::CornerGradient gradient;
        // The texture test comes first so that textured geometry causes no flush. Spans() has to
        // succeed before FillGradient, because it sets up canvas_. When the shape turns out to be
        // no corner gradient, the early flush changes nothing in the picture, and the triangles
        // are queued as usual.
        if (!texture && Spans() &&
            spans::AsCornerGradient(vertices, vertexCount, indices, indexCount, gradient)) {
            spans::FillGradient(canvas_, gradient);
            return;
        }
        // The buffer is reused from call to call and grows only for a larger mesh than before. SDL
        // copies the vertices into its queue, so they may be overwritten by the next call.
        vertices_.resize(static_cast<std::size_t>(vertexCount));
        for (int i = 0; i < vertexCount; ++i) {
            const Vertex& v = vertices[i];
            vertices_[static_cast<std::size_t>(i)] = SDL_Vertex{
                {v.position.x, v.position.y},
                {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
                {v.uv.x, v.uv.y}};
        }
        SDL_RenderGeometry(device_->renderer,
                           texture ? static_cast<const SdlTexture*>(texture)->get() : nullptr,
                           vertices_.data(), vertexCount, indices, indexCount);
    }

    void FillRect(const Rect& rect, Color c) override {
        if (Spans()) {
            // Whole pixels as the renderer takes them: cut to integers, at least one.
            const spans::PixelRect r{static_cast<int>(rect.x), static_cast<int>(rect.y),
                                     std::max(static_cast<int>(rect.width), 1),
                                     std::max(static_cast<int>(rect.height), 1)};
            // A rectangle at x 10.7 with width 0.4 becomes column 10, one pixel wide, so thin
            // lines do not vanish.
            spans::Fill(canvas_, r, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}, true);
            return;
        }
        const SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
        SDL_SetRenderDrawColor(device_->renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b),
                               ToByte(c.a));
        // At full alpha nothing of the background shows through, so blending would give the same
        // pixels for more work.
        const bool opaque = c.a >= 1.0f;
        if (opaque) {
            SDL_SetRenderDrawBlendMode(device_->renderer, SDL_BLENDMODE_NONE);
        }
        SDL_RenderFillRectF(device_->renderer, &r);
        if (opaque) {
            SDL_SetRenderDrawBlendMode(device_->renderer, SDL_BLENDMODE_BLEND);
        }
    }

    void DrawTexture(const Texture& texture, const Rect& source, const Rect& dest,
                     Color c) override {
        SDL_Texture* t = static_cast<const SdlTexture&>(texture).get();
        // Rounded to whole texels and never empty: a source 0.3 wide rounds to 0 and is raised to
        // 1.
        const SDL_Rect src{static_cast<int>(std::lround(source.x)),
                           static_cast<int>(std::lround(source.y)),
                           std::max(1, static_cast<int>(std::lround(source.width))),
                           std::max(1, static_cast<int>(std::lround(source.height)))};
        // Tried before the tint is set, as the span copy takes the colour as an argument and
        // leaves the SDL texture's state alone.
        if (CopyInSpans(static_cast<const SdlTexture&>(texture), src, dest, c)) {
            return;
        }
        SDL_SetTextureColorMod(t, ToByte(c.r), ToByte(c.g), ToByte(c.b));
        SDL_SetTextureAlphaMod(t, ToByte(c.a));
        const SDL_FRect dst{dest.x, dest.y, dest.width, dest.height};
        SDL_RenderCopyF(device_->renderer, t, &src, &dst);
        // The tint belongs to the texture and not to the call, so it goes back to white and opaque
        // for the next use. The queued copy already carries its own colour.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }

    void Present() override {
        // Counted headless too, since pictures age by this number and would otherwise keep their
        // textures there for good.
        CountFrame();
        if (!headless_) {
            SDL_RenderPresent(device_->renderer);
        }
    }

    // SDL draws what is queued before it reads, and converts from the target's format to RGBA
    // bytes. An image of the right size is reused without a new allocation. For a window, call it
    // before Present, after which SDL no longer vouches for the back buffer.
    bool ReadPixels(Image& out) override {
        const auto [w, h] = Size();
        if (out.width != w || out.height != h) {
            out = Image(w, h);
        }
        if (SDL_RenderReadPixels(device_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                 out.pixels.data(), w * 4) != 0) {
            Log::Error(std::string("Screen could not be read: ") + SDL_GetError());
            return false;
        }
        return true;
    }

    void PollEvents(std::vector<InputEvent>& out) override {
        if (headless_) {
            return;
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            InputEvent ev;
            // In this switch, break leads to the push below, while continue goes on to the next
            // SDL event and reports nothing.
            switch (e.type) {
                case SDL_QUIT:
                    ev.kind = InputEvent::Kind::Quit;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    // SDL by default turns touches into left-button events, so a finger passes
                    // this test like a mouse, and other buttons are dropped.
                    if (e.button.button != SDL_BUTTON_LEFT) {
                        continue;
                    }
                    ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown
                                                            : InputEvent::Kind::PointerUp;
                    ev.position = ToPixels(e.button.x, e.button.y);
                    break;
                case SDL_MOUSEMOTION:
                    ev.kind = InputEvent::Kind::PointerMove;
                    ev.position = ToPixels(e.motion.x, e.motion.y);
                    break;
                case SDL_MOUSEWHEEL: {
                    ev.kind = InputEvent::Kind::Wheel;
                    int mx = 0, my = 0;
                    // The pointer's position is asked for here, so it is where the pointer is at
                    // polling time. It comes in window points like the other mouse positions.
                    SDL_GetMouseState(&mx, &my);
                    ev.position = ToPixels(mx, my);
                    // The precise value keeps the fractions of a line that touchpads send.
                    ev.wheel = e.wheel.preciseY;
                    break;
                }
                // SDL repeats this event while a key is held, and the repeats are passed on, so
                // holding Backspace yields a series of events.
                case SDL_KEYDOWN:
                    ev.kind = InputEvent::Kind::Key;
                    ev.key = KeyName(e.key.keysym.sym);
                    break;
                case SDL_TEXTINPUT:
                    ev.kind = InputEvent::Kind::Text;
                    ev.text = e.text.text;
                    break;
                // Text still being composed; SDL sends the finished text as SDL_TEXTINPUT.
                case SDL_TEXTEDITING:
                    ev.kind = InputEvent::Kind::TextEditing;
                    ev.text = e.edit.text;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) {
                        continue;
                    }
                    // The event carries no size: whoever handles it asks width() and height(),
                    // which query SDL afresh.
                    ev.kind = InputEvent::Kind::Resized;
                    break;
                default:
                    continue;
            }
            out.push_back(std::move(ev));
        }
    }

    void StartTextInput(const Rect& area) override {
        if (headless_) {
            return;
        }
        SDL_Rect r{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.width),
                   static_cast<int>(area.height)};
        // Set on every call, also while input is already active, so the input method's window can
        // follow the text field.
        SDL_SetTextInputRect(&r);
        if (!SDL_IsTextInputActive()) {
            SDL_StartTextInput();
        }
    }

    void StopTextInput() override {
        if (!headless_ && SDL_IsTextInputActive()) {
            SDL_StopTextInput();
        }
    }

private:
    // Headless draws to the screen go straight into its surface; anything queued in
    // the renderer is drawn first, so the order holds.
    bool Spans() {
        // A target texture is not the surface, and a surface that must be locked has no pixels to
        // be had directly. In these cases, and for a window, the caller goes on with SDL's own
        // drawing.
        if (!headless_ || target_ || SDL_MUSTLOCK(device_->surface)) {
            return false;
        }
        SDL_RenderFlush(device_->renderer);
        SDL_Surface* s = device_->surface;
        canvas_.pixels = static_cast<std::uint32_t*>(s->pixels);
        // SDL gives the pitch in bytes and the canvas counts in 32-bit words: 3200 bytes a row are
        // 800 pixels.
        canvas_.pitch = s->pitch / 4;
        canvas_.width = s->w;
        canvas_.height = s->h;
        const spans::PixelRect all{0, 0, s->w, s->h};
        // The clip may reach past the edges, so it is cut to the surface before any pixel is
        // written.
        canvas_.clip = hasClip_ ? spans::Intersect(clip_, all) : all;
        return true;
    }

    // A copy at the texture's own size (the common case: text, shapes' corners).
    bool CopyInSpans(const SdlTexture& texture, const SDL_Rect& src, const Rect& dest, Color c) {
        const spans::PixelRect to{static_cast<int>(dest.x), static_cast<int>(dest.y),
                                  static_cast<int>(dest.width), static_cast<int>(dest.height)};
        // Spans() is tested last because it flushes the queue, which would be wasted on a copy
        // that SDL draws anyway. Sizes are compared after cutting to integers: a destination 32.9
        // wide matches a source of 32, while one of 33.0 is left to SDL to scale.
        if (!texture.lockable() || to.w != src.w || to.h != src.h || !Spans()) {
            return false;
        }
        void* pixels = nullptr;
        int pitch = 0;
        // Nothing has been drawn by now, so a failed lock simply hands the copy back to
        // DrawTexture, which lets SDL do it.
        if (SDL_LockTexture(texture.get(), nullptr, &pixels, &pitch) != 0) {
            return false;
        }
        const spans::RgbaPicture picture{static_cast<const std::uint32_t*>(pixels), pitch / 4,
                                         texture.width(), texture.height()};
        spans::CopyBlended(canvas_, picture, {src.x, src.y, src.w, src.h}, to.x, to.y,
                           {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
        SDL_UnlockTexture(texture.get());
        return true;
    }

    std::pair<int, int> Size() const {
        if (headless_) {
            return {device_->surface->w, device_->surface->h};
        }
        int w = 0, h = 0;
        // Asked anew each time, so the size follows the window as it is resized.
        SDL_GetRendererOutputSize(device_->renderer, &w, &h);
        return {w, h};
    }

    // Mouse positions come in window points; the output may have more pixels.
    Vector2 ToPixels(int x, int y) const {
        // With a window 800 points wide and an output of 1600 pixels, x 100 becomes 200. The
        // divisor is held to at least 1, so a window reported with no size does not divide by
        // zero.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(device_->window, &ww, &wh);
        const auto [pw, ph] = Size();
        return {
            static_cast<float>(x) * static_cast<float>(pw) / static_cast<float>(std::max(ww, 1)),
            static_cast<float>(y) * static_cast<float>(ph) / static_cast<float>(std::max(wh, 1))};
    }

    std::shared_ptr<SdlDevice> device_;
    bool headless_;
    std::string name_;
    std::vector<SDL_Vertex> vertices_;
    Texture* target_ = nullptr;
    bool hasClip_ = false;
    spans::PixelRect clip_;
    // Filled by Spans() and only meant for the draw that follows it, since size and clip may
    // change later.
    spans::ArgbCanvas canvas_;
};

}  // namespace

std::unique_ptr<Renderer> CreateWindowRenderer(const std::string& title, int width, int height) {
    // SDL takes the scaling quality from this hint when a texture is created, so it has to be set
    // before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("No window can be opened: ") + SDL_GetError());
        return nullptr;
    }
    auto device = std::make_shared<SdlDevice>();
    device->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!device->window) {
        Log::Error(std::string("No window can be opened: ") + SDL_GetError());
        return nullptr;
    }
    std::string name = "window (hardware)";
    // SDL takes the first driver that offers all three: acceleration, waiting for the screen's
    // refresh in Present, and render targets. If none does, the software renderer is tried.
    device->renderer = SDL_CreateRenderer(
        device->window, -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!device->renderer) {
        Log::Warning(std::string("No hardware renderer, using the software one: ") +
                     SDL_GetError());
        device->renderer = SDL_CreateRenderer(device->window, -1, SDL_RENDERER_SOFTWARE);
        name = "window (software)";
    }
    if (!device->renderer) {
        Log::Error(std::string("No renderer for the window: ") + SDL_GetError());
        // Dropping the device here closes the window and stops the subsystems through its
        // destructor.
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(std::move(device), false, std::move(name));
}

// SDL's surfaces and software renderer work without the video subsystem, so nothing is initialised
// here. Sides are at least 1, and width() and height() report the surface's size and not the one
// asked for.
std::unique_ptr<Renderer> CreateHeadlessRenderer(int width, int height) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    auto device = std::make_shared<SdlDevice>();
    // ARGB8888: the format SDL's software blitters have fast paths for (blended
    // fills, tinted copies); screenshots convert on the way out.
    device->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                     SDL_PIXELFORMAT_ARGB8888);
    if (!device->surface) {
        Log::Error(std::string("No off-screen surface: ") + SDL_GetError());
        return nullptr;
    }
    device->renderer = SDL_CreateSoftwareRenderer(device->surface);
    if (!device->renderer) {
        Log::Error(std::string("No software renderer: ") + SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(std::move(device), true, "headless");
}

}  // namespace engine::render
