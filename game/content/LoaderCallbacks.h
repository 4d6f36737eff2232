// The start-up controller as the content readers see it: the failure entries and the one
// completion signal of the content loading. The loading scene's controller implements
// ILoaderCallbacks and installs itself with LoaderCallbacks::Set while it exists.
//
// With no controller installed (tools, tests that do not care, a run without a loading scene)
// the entries still end the loading sensibly: a failure loads the offline copy for the current
// set, and the completion is only written to the console. FireStoreInit::Hooks, when set, take
// precedence over the controller for the two settings-read failures.
#pragma once

namespace zintora {

class ILoaderCallbacks {
 public:
  virtual ~ILoaderCallbacks() = default;
  virtual void FirestoreFaulted() = 0;     // the settings read faulted
  virtual void FirestoreCanceled() = 0;    // the settings read was cancelled
  virtual void FirestoreDataFailed() = 0;  // a content read failed; loads the offline copy
  virtual void FinishLoadingFirestoreData() = 0;
};

class LoaderCallbacks {
 public:
  // Not owned; pass nullptr when the controller goes away.
  static void Set(ILoaderCallbacks* loader);
  static ILoaderCallbacks* Get();

  static void FirestoreFaulted();
  static void FirestoreCanceled();
  static void FirestoreDataFailed();
  static void FinishLoadingFirestoreData();
};

}  // namespace zintora
