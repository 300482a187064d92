#!/usr/bin/env python3
"""The web page's figures, in headless Chromium (a benchmark, not a test).

    page-bench.py SITE [LOADS [ANSWERS]]

Serves SITE from a local server and opens index.html?arg=05/02/1990 LOADS
times (5), each time in a fresh page: the time from the navigation to the
first answer shown. Then ANSWERS (50) later answers through the form: the
time from the form sent to the answer shown, each a fresh instance of the
module compiled at load. Prints the medians, the module's size and the
site's. Needs chromium, chromium-driver and python3-selenium.
"""

import functools
import http.server
import os
import statistics
import sys
import threading

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_browser import browser  # noqa: E402


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


def answered(driver, answers):
    WebDriverWait(driver, 20).until(
        lambda page: page.find_element(By.ID, "output").get_attribute("data-answers") == str(answers))


def main(site, loads=5, answers=50):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    driver = browser()
    try:
        firsts = []
        for _ in range(loads):
            driver.get(base + "?arg=05/02/1990")
            answered(driver, 1)
            firsts.append(driver.execute_script("return window.kalendoAnswersShown[0]"))
        later = []
        for answer in range(2, answers + 2):
            later.append(driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "const output = document.getElementById('output');"
                "document.getElementById('argument').value = '12/25/1990';"
                "const sent = performance.now();"
                "new MutationObserver((changes, observer) => {"
                "  if (output.dataset.answers === String(arguments[0])) {"
                "    observer.disconnect(); done(window.kalendoAnswersShown.at(-1) - sent); } })"
                "  .observe(output, { attributes: true });"
                "document.getElementById('query').requestSubmit();", answer))
    finally:
        driver.quit()
        server.shutdown()
    module = os.path.getsize(os.path.join(site, "kalendo.wasm"))
    total = sum(os.path.getsize(os.path.join(site, name)) for name in os.listdir(site))
    print(f"the page: kalendo.wasm {module} bytes, the site {total} bytes")
    print(f"  first answer: {statistics.median(firsts):.1f} ms after the navigation"
          f" (the median of {loads} loads)")
    print(f"  a later answer: {statistics.median(later):.2f} ms after the form is sent"
          f" (the median of {answers})")


if __name__ == "__main__":
    if not 2 <= len(sys.argv) <= 4:
        sys.exit(__doc__)
    main(sys.argv[1], *(int(each) for each in sys.argv[2:]))
