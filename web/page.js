// The page around one program of the browser build, run before the program (--pre-js): its
// standard output and error go to the console and to the page, its current directory is kept
// in the browser's storage (IndexedDB), a folder for each program, and listed with a download
// link per file, its end is shown, ?arg=... in the address become its command line arguments
// (a program of a file whose page names one in data-new-file, notepad's "untitled.txt", gets
// without them the first such name its folder does not hold yet: a new empty text), and a file
// chosen from the computer is added to the folder. A hint beside the canvas (#hint) goes at
// the first key.
//
// The page tells its state in attributes of <html> as well, for scripts that drive it:
// data-state "loading", "running" or "ended"; data-exit-status once ended; data-storage
// "saving" or "saved".

(function () {
  var root = document.documentElement;
  // the program's current directory, in the browser's storage: one for each program, so that
  // one program's files neither show on another's page nor are overwritten by it
  var program = root.dataset.program || location.pathname.replace(/^.*\//, "").replace(/\.html$/, "");
  var FOLDER = "/files/" + (program || "program");
  var output = document.getElementById("output");
  var status = document.getElementById("status");
  var fileList = document.getElementById("files");
  var upload = document.getElementById("upload");
  var hint = document.getElementById("hint");
  if (hint && !hint.textContent) hint.hidden = true;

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

  // "untitled.txt", else "untitled-2.txt", and so on: a name the folder does not hold yet
  function newFileName(name) {
    var dot = name.lastIndexOf(".");
    var stem = dot > 0 ? name.slice(0, dot) : name, ending = dot > 0 ? name.slice(dot) : "";
    for (var n = 2; FS.analyzePath(FOLDER + "/" + name).exists; ++n) name = stem + "-" + n + ending;
    return name;
  }

  // the hint says what to do until the program's first key
  window.addEventListener("keydown", function () {
    if (hint && root.dataset.state === "running") hint.hidden = true;
  });

  function sizeText(bytes) {
    return bytes === 1 ? "1 byte" : bytes.toLocaleString("en") + " bytes";
  }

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
      if (error) Module["printErr"]("Your files could not be kept in this browser's storage: " + error);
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
      item.appendChild(document.createTextNode(" (" + sizeText(FS.stat(path).size) + ")"));
      item.appendChild(remove);
      fileList.appendChild(item);
    });
    if (!names.length) fileList.innerHTML = "<li class=\"note\">No files yet.</li>";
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
    FS.mkdir("/files");
    FS.mkdir(FOLDER);
    FS.mount(IDBFS, {}, FOLDER);
    FS.chdir(FOLDER);
    addRunDependency("storage");
    FS.syncfs(true, function (error) {
      if (error) Module["printErr"]("Your files could not be read from this browser's storage: " + error);
      root.dataset.storage = "saved";
      listFiles();
      // the same array the runtime hands to main, which has not started yet
      if (root.dataset.newFile && !Module["arguments"].length) {
        Module["arguments"].push(newFileName(root.dataset.newFile));
      }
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
    setState("running", "Running");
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
    setState("ended", code === 0 ? "The program has ended." :
                      "The program has ended with an error (exit status " + code + ").");
    save();
  };
  Module["onAbort"] = function (what) {
    root.dataset.exitStatus = "abort";
    setState("ended", "The program stopped after an error: " + what);
  };
  setState("loading", "Loading…");
})();
