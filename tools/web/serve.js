// Serves the built page on 127.0.0.1 and prints its address: node tools/web/serve.js
// [FOLDER] [PORT]. FOLDER defaults to build-web, PORT to 8032 (0 takes any free port).
"use strict";

const path = require("path");
const { serve } = require("./browser.js");

const folder = path.resolve(process.argv[2] || "build-web");
const port = Number(process.argv[3] || 8032);

serve({ "/": folder }, port).then(
  ({ origin }) => {
    console.log(`Serving ${folder} at ${origin}/quorvel.html (Ctrl-C stops)`);
  },
  (error) => {
    console.error(`tools/web/serve.js: cannot serve on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  });
