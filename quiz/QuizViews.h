#pragma once
// The few things the presenters need from their widgets. The screens bind them
// to real labels, buttons and pictures; tests bind them to recorders, so the
// judging and timing run without any widget.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quiz {

class TextView {
public:
    virtual ~TextView() = default;
    virtual void SetText(const std::string& text) = 0;
};

// An answer button: its label, its look (animation trigger) and whether it takes presses.
class ButtonView {
public:
    virtual ~ButtonView() = default;
    virtual void SetLabel(const std::string& text) = 0;
    virtual void SetTrigger(const std::string& trigger) = 0;
    virtual void SetInteractable(bool interactable) = 0;
};

// A decoded picture, ready to be shown; made on a worker thread.
class DecodedPicture {
public:
    virtual ~DecodedPicture() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

// Turns file bytes (PNG or JPEG) into a picture; null when they are not one.
// Called on worker threads, so implementations keep no shared mutable state.
class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    virtual std::shared_ptr<DecodedPicture> Decode(
        const std::vector<std::uint8_t>& bytes) const = 0;
};

class PictureView {
public:
    virtual ~PictureView() = default;
    // Null clears the frame.
    virtual void ShowPicture(const std::shared_ptr<DecodedPicture>& picture) = 0;
    // Width ÷ height the frame keeps.
    virtual void SetAspectRatio(float ratio) = 0;
};

}  // namespace Quiz
