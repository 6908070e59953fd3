// Sessions of other users and the lock: which lines this instance obeys, and the status bar
// that says why it obeys none or only some.
#include "app/TForm1.h"

namespace kivra {

void TForm1::SessionChanged(unsigned event) {
    if (!session_.changed(event)) return;
    sStatusBar1.setPanel(1, session_.reason());
}

void TForm1::SessionWatchTimer() {
    const std::string before = session_.reason();
    if (!session_.watchAgain(handle())) return;
    sessionWatchTimer.setEnabled(false);
    if (session_.reason() != before) sStatusBar1.setPanel(1, session_.reason());
}

bool TForm1::SessionLetsThrough(bool allowed) {
    if (!allowed) sStatusBar1.setPanel(1, session_.reason());
    return allowed;
}

}  // namespace kivra
