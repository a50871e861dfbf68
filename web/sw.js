// CliffHop's service worker: keeps one build's page files so the game starts again without a
// network; on a first visit it takes them from the page, which hands its downloads over. The build
// stamps BUILD_FILES with each file's SHA-256 and names the cache after them, so a new build gets a
// new cache. A file is kept only when its bytes match its stamp, so a cache never holds files of
// two builds (a server half way through an update fails the install, and the old build goes on
// serving). The old build's caches are deleted once the new one takes over.
"use strict";
const BUILD_FILES = {/* stamped by the build */};
const BUILD = "";  // stamped by the build: the start of the SHA-256 of all the files' hashes in turn
const CACHE = "cliffhop-" + BUILD;

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) { return b.toString(16).padStart(2, "0"); }).join("");
}

// The page of a first visit hands its downloads over in this cache (index.html).
const HANDOVER = "cliffhop-handover";

async function isThisBuilds(name, response) {
  const digest = hex(await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer()));
  return digest === BUILD_FILES[name];
}

// The file's response, checked against its stamp: first as the page handed it over, then
// whatever the browser's own cache holds, fresh or not (the page registers the worker once it
// has fetched its files, so a first visit downloads nothing twice), then fetched anew.
async function fetchChecked(name, handover) {
  const handed = await handover.match(name);
  if (handed && await isThisBuilds(name, handed)) return handed;
  for (const mode of ["force-cache", "reload"]) {
    const response = await fetch(name, { cache: mode });
    if (!response.ok) throw new Error(name + ": " + response.status);
    if (await isThisBuilds(name, response)) return response;
  }
  throw new Error(name + " is not this build's");
}

self.addEventListener("install", function (event) {
  event.waitUntil((async function () {
    if (BUILD === "") throw new Error("the page's files are not stamped");
    const handover = await caches.open(HANDOVER);
    try {
      const names = Object.keys(BUILD_FILES);
      const responses = await Promise.all(names.map(function (name) { return fetchChecked(name, handover); }));
      const cache = await caches.open(CACHE);
      await Promise.all(names.map(function (name, i) { return cache.put(name, responses[i]); }));
    } finally {
      await caches.delete(HANDOVER);
    }
  })());
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (key) { return key.startsWith("cliffhop-") && key !== CACHE; })
      .map(function (key) { return caches.delete(key); }));
  }));
});

// Every file of the page comes from this build's cache; the page itself whatever its arguments.
self.addEventListener("fetch", function (event) {
  const request = event.request;
  if (request.method !== "GET") return;
  const scope = self.registration.scope;
  if (!request.url.startsWith(scope)) return;
  let name = request.url.slice(scope.length).split(/[?#]/)[0];
  if (request.mode === "navigate" && name === "") name = "index.html";
  if (!(name in BUILD_FILES)) return;
  event.respondWith(caches.open(CACHE).then(function (cache) { return cache.match(name); }).then(function (hit) {
    return hit || fetch(request);
  }));
});
