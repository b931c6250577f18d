#pragma once

// The font configuration and Qt's font database, prepared on another thread while the launcher's
// window is made and mapped. The first text laid out needs both; fontconfig does not wait for an
// initialisation already under way but starts one of its own, so the launcher's controls wait for
// it here instead of loading the whole configuration a second time.
namespace qwerl {

class FontPreparation final {
public:
    // Starts the preparation; once per program, after the QGuiApplication exists.
    static void start();
    // Returns once the preparation is done; at once if it never started or is already done.
    static void wait();
};

} // namespace qwerl
