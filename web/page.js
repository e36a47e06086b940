// The page around one program of the browser build, run before the program (--pre-js): its
// standard output and error go to the console and to the page, its current directory is kept
// in the browser's storage (IndexedDB) and listed with a download link per file, its exit
// status is shown, ?arg=... in the address become its command line arguments, and a file
// chosen from the computer is added to the folder.
//
// The page tells its state in attributes of <html> as well, for scripts that drive it:
// data-state "loading", "running" or "ended"; data-exit-status once ended; data-storage
// "saving" or "saved".

(function () {
  var FOLDER = "/files";  // the program's current directory, in the browser's storage
  var root = document.documentElement;
  var output = document.getElementById("output");
  var status = document.getElementById("status");
  var fileList = document.getElementById("files");
  var upload = document.getElementById("upload");

  function setState(state, text) {
    root.dataset.state = state;
    if (status) status.textContent = text;
  }

  function append(text, className) {
    if (!output) return;
    var line = document.createElement("span");
    if (className) line.className = className;
    line.textContent = text + "\n";
    output.appendChild(line);
    output.scrollTop = output.scrollHeight;
  }

  Module["print"] = function (text) {
    console.log(text);
    append(text);
  };
  Module["printErr"] = function (text) {
    console.error(text);
    append(text, "error");
  };
  Module["arguments"] = new URLSearchParams(location.search).getAll("arg");

  // --- Storage: the current directory, saved to IndexedDB after every change -------------

  var saving = false, changedWhileSaving = false;
  function save() {
    if (saving) {
      changedWhileSaving = true;
      return;
    }
    if (FS.syncFSRequests > 0) {  // a file's fsync is saving it now: go on after that
      setTimeout(save, 20);
      return;
    }
    saving = true;
    root.dataset.storage = "saving";
    FS.syncfs(false, function (error) {
      saving = false;
      if (error) Module["printErr"]("the files could not be kept in the browser's storage: " + error);
      if (changedWhileSaving) {
        changedWhileSaving = false;
        save();
        return;
      }
      root.dataset.storage = "saved";
      listFiles();
    });
  }

  function listFiles() {
    if (!fileList) return;
    fileList.textContent = "";
    var names = FS.readdir(FOLDER).filter(function (name) {
      return name[0] !== "." && FS.isFile(FS.stat(FOLDER + "/" + name).mode);
    });
    names.sort();
    names.forEach(function (name) {
      var path = FOLDER + "/" + name;
      var item = document.createElement("li");
      var link = document.createElement("a");
      link.textContent = name;
      link.download = name;
      link.href = "#";
      link.addEventListener("click", function () {
        // the bytes as they are now, not as they were when the list was made
        if (link.href.startsWith("blob:")) URL.revokeObjectURL(link.href);
        link.href = URL.createObjectURL(new Blob([FS.readFile(path)], {type: "application/octet-stream"}));
      });
      var remove = document.createElement("button");
      remove.type = "button";
      remove.textContent = "delete";
      remove.addEventListener("click", function () {
        FS.unlink(path);
        save();
      });
      item.appendChild(link);
      item.appendChild(document.createTextNode(" (" + FS.stat(path).size + " bytes)"));
      item.appendChild(remove);
      fileList.appendChild(item);
    });
    if (!names.length) fileList.innerHTML = "<li class=\"note\">none yet</li>";
  }

  function inFolder(path) {
    if (typeof path !== "string" || !path) return false;
    if (path[0] !== "/") path = FS.cwd() + "/" + path;
    return path.indexOf(FOLDER + "/") === 0;
  }

  // a file from this computer, into the folder
  if (upload) {
    upload.addEventListener("change", function () {
      var file = upload.files[0];
      if (!file) return;
      file.arrayBuffer().then(function (bytes) {
        FS.writeFile(FOLDER + "/" + file.name.replace(/[\/]/g, "_"), new Uint8Array(bytes));
        upload.value = "";
        save();
      });
    });
  }

  Module["preRun"] = [function () {
    FS.mkdir(FOLDER);
    FS.mount(IDBFS, {}, FOLDER);
    FS.chdir(FOLDER);
    addRunDependency("storage");
    FS.syncfs(true, function (error) {
      if (error) Module["printErr"]("the browser's storage could not be read: " + error);
      root.dataset.storage = "saved";
      listFiles();
      removeRunDependency("storage");
    });
    // Every change to the folder is saved soon after: a file written and closed, renamed
    // (a program's safe save renames a new file over the old one) or deleted.
    function after(name, path) {
      var done = FS[name];
      FS[name] = function (target) {
        var result = done.apply(FS, arguments);
        if (inFolder(path.apply(null, arguments))) setTimeout(save, 0);
        return result;
      };
    }
    after("close", function (stream) { return (stream.flags & 3) !== 0 ? stream.path : ""; });
    after("rename", function (from, to) { return to; });
    after("unlink", function (path) { return path; });
  }];

  // --- The program's life ---------------------------------------------------------------

  Module["onRuntimeInitialized"] = function () {
    setState("running", "running");
    // After main's first sleep the runtime only sees the value main returned while it was
    // being suspended, so the status it would report at the end is always 0: note main's
    // own result when main really returns. And main may come back from a wait that no timer
    // of the runtime ends (a file's fsync, which waits for the browser's storage), after
    // which nothing would end the program: end it then.
    var main = Module["asm"]["main"];
    Module["asm"]["main"] = function () {
      var result = main.apply(null, arguments);
      if (!Asyncify.currData) {
        EXITSTATUS = result;
        setTimeout(function () {
          if (!ABORT) maybeExit();
        }, 0);
      }
      return result;
    };
  };
  Module["onExit"] = function (code) {
    root.dataset.exitStatus = String(code);
    setState("ended", "ended with exit status " + code);
    save();
  };
  Module["onAbort"] = function (what) {
    root.dataset.exitStatus = "abort";
    setState("ended", "stopped by an error: " + what);
  };
  setState("loading", "loading");
})();
