/* Lumadrin, the modern look: the photo viewer over the whole gallery, a link per photo, the slideshow and,
   in the PHP gallery, the view count and the ratings of the photo shown.
   Plain ES2017 without modules, so it runs from file:// as well as from any web server; the page holds no
   inline script and this file writes no markup of values: every text goes in as text. */
(function () {
  'use strict';

  // The viewer's library and the gallery's list of photos (fotografie.js, beside the pages) are loaded when a
  // photo is first opened (or the address names one), so a page that is only looked at never loads them.
  // Until then a thumbnail is a plain link to its large image.
  var vzhled = document.currentScript ? document.currentScript.src.replace(/[^/]*$/, '') : 'vzhled/';
  var knihovna = 0; // 0: not asked for, 1: loading, 2: the viewer runs, 3: it could not be loaded
  var poNacteni = [];

  function nacistProhlizec(potom) {
    if (knihovna === 2) {
      potom();
      return;
    }
    if (knihovna === 3) return;
    poNacteni.push(potom);
    if (knihovna === 1) return;
    knihovna = 1;
    var chybi = 3;
    [vzhled + 'photoswipe.umd.min.js', vzhled + 'photoswipe-lightbox.umd.min.js', 'fotografie.js'].forEach(function (adresa) {
      var skript = document.createElement('script');
      skript.src = adresa;
      skript.onload = function () {
        chybi -= 1;
        if (chybi > 0) return;
        knihovna = 2;
        prohlizec();
        poNacteni.splice(0).forEach(function (f) { f(); });
      };
      skript.onerror = function () {
        knihovna = 3;
        poNacteni = [];
      };
      document.head.appendChild(skript);
    });
  }

  document.addEventListener('click', function (e) {
    if (knihovna === 2 || knihovna === 3) return; // the viewer's own listener, or the plain link
    var odkaz = e.target.closest && e.target.closest('a.foto');
    if (!odkaz || e.button !== 0 || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey) return;
    e.preventDefault();
    nacistProhlizec(function () { odkaz.click(); });
  });
  // A link to a photo, or Back to one, opens it once the viewer runs (it reads the address itself).
  if (location.hash.length > 1) nacistProhlizec(function () {});
  window.addEventListener('popstate', function () {
    if (knihovna < 2 && location.hash.length > 1) nacistProhlizec(function () {});
  });

  function prohlizec() {
    var galerie = window.lumadrinGalerie;
    if (!galerie || !window.PhotoSwipe || !window.PhotoSwipeLightbox) return; // thumbnails open the large images

    var fotografie = galerie.fotografie || [];
    var slova = galerie.slova || {};
    // The page words are written as the classic pages use them, often in lower case; a label starts with a
    // capital.
    function sVelkym(slovo, jinak) {
      return slovo ? slovo.charAt(0).toLocaleUpperCase('cs') + slovo.slice(1) : jinak;
    }
    var sPanelem = Boolean(galerie.php && galerie.diskuse);
    var PRODLEVA_PREZENTACE = 4000;
    var SIROKY_PANEL = 800; // from this width the PHP panel stands beside the photo, below it under the photo

    var indexPodleSouboru = new Map();
    fotografie.forEach(function (f, i) { indexPodleSouboru.set(f.soubor, i); });

    // --- Link per photo -------------------------------------------------------------------------------------
    // The hash names the photo's file; each move in the viewer adds a history entry whose state counts the
    // entries added since the viewer opened, so closing can go back past all of them.

    function indexZAdresy() {
      var hash = location.hash.slice(1);
      if (!hash) return -1;
      var nazev;
      try {
        nazev = decodeURIComponent(hash);
      } catch (e) {
        nazev = hash;
      }
      return indexPodleSouboru.has(nazev) ? indexPodleSouboru.get(nazev) : -1;
    }

    function adresaFotky(i) {
      return '#' + encodeURIComponent(fotografie[i].soubor);
    }

    function adresaBezFotky() {
      return location.pathname + location.search;
    }

    var hloubka = 0;         // history entries added since the viewer opened
    var zavrenoHistorii = false;  // the viewer closes because the address no longer names a photo
    var odchodZHistorie = false;  // closing went back in history: the entry reached must show no photo

    // --- The viewer ------------------------------------------------------------------------------------------

    var lightbox = new window.PhotoSwipeLightbox({
      dataSource: fotografie.map(function (f) {
        var polozka = { src: f.src, width: f.w, height: f.h, alt: f.popis || '' };
        if (f.srcset) polozka.srcset = f.srcset;
        return polozka;
      }),
      pswpModule: window.PhotoSwipe,
      showHideAnimationType: 'fade',
      bgOpacity: 1,
      loop: false,
      counter: false,
      doubleTapAction: 'zoom',
      closeTitle: 'Zavřít (Esc)',
      zoomTitle: 'Přiblížit nebo oddálit (Z)',
      arrowPrevTitle: sVelkym(slova.predchozi, 'Předchozí'),
      arrowNextTitle: sVelkym(slova.dalsi, 'Další'),
      errorMsg: 'Fotografii se nepodařilo načíst.',
      paddingFn: function (viewport) {
        if (sPanelem && viewport.x >= SIROKY_PANEL) return { top: 56, bottom: 72, left: 8, right: 360 };
        if (sPanelem) return { top: 56, bottom: Math.round(viewport.y * 0.45) + 72, left: 0, right: 0 };
        return { top: 56, bottom: 72, left: 0, right: 0 };
      },
    });

    function pswp() {
      return lightbox.pswp;
    }

    function otevrit(index) {
      if (pswp()) {
        pswp().goTo(index);
      } else {
        lightbox.loadAndOpen(index);
      }
    }

    document.addEventListener('click', function (e) {
      var odkaz = e.target.closest && e.target.closest('a.foto');
      if (!odkaz || e.button !== 0 || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey) return;
      var index = Number(odkaz.getAttribute('data-cislo'));
      if (!(index >= 0 && index < fotografie.length)) return;
      e.preventDefault();
      history.pushState({ lumadrinHloubka: 1 }, '', adresaFotky(index));
      hloubka = 1;
      otevrit(index);
    });

    lightbox.on('change', function () {
      var p = pswp();
      if (!p || indexZAdresy() === p.currIndex) return; // the move came from the address
      if (prezentaceKrok) {
        history.replaceState({ lumadrinHloubka: hloubka }, '', adresaFotky(p.currIndex));
      } else {
        hloubka += 1;
        history.pushState({ lumadrinHloubka: hloubka }, '', adresaFotky(p.currIndex));
      }
    });

    lightbox.on('close', function () {
      zastavitPrezentaci();
      if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
      if (zavrenoHistorii) {
        zavrenoHistorii = false;
      } else if (hloubka > 0) {
        odchodZHistorie = true;
        history.go(-hloubka);
      } else if (indexZAdresy() >= 0) {
        history.replaceState(null, '', adresaBezFotky());
      }
      hloubka = 0;
    });

    window.addEventListener('popstate', function (e) {
      var index = indexZAdresy();
      var p = pswp();
      if (odchodZHistorie) {
        odchodZHistorie = false;
        // The viewer was opened by a link to a photo: the entry it started from names that photo.
        if (index >= 0) history.replaceState(null, '', adresaBezFotky());
        return;
      }
      var hloubkaStavu = e.state && typeof e.state.lumadrinHloubka === 'number' ? e.state.lumadrinHloubka : 0;
      if (index < 0) {
        if (p && !p.isDestroying) {
          zavrenoHistorii = true;
          p.close();
        }
        return;
      }
      hloubka = hloubkaStavu;
      if (p && !p.isDestroying) {
        zastavitPrezentaci();
        p.goTo(index);
      } else {
        otevrit(index);
      }
    });

    // --- Texts and controls of the viewer --------------------------------------------------------------------

    function prvek(znacka, trida, text) {
      var el = document.createElement(znacka);
      if (trida) el.className = trida;
      if (text !== undefined) el.textContent = text;
      return el;
    }

    var IKONA_PREHRAT = '<svg aria-hidden="true" class="pswp__icn" viewBox="0 0 32 32" width="32" height="32">' +
      '<path class="ikona-prehrat" d="M11 8v16l13-8z"/><path class="ikona-pauza" d="M10 8h4v16h-4zM18 8h4v16h-4z"/></svg>';
    var IKONA_CELA = '<svg aria-hidden="true" class="pswp__icn" viewBox="0 0 32 32" width="32" height="32">' +
      '<path d="M7 7h7v3h-4v4H7zM18 7h7v7h-3v-4h-4zM7 18h3v4h4v3H7zM22 18h3v7h-7v-3h4z"/></svg>';

    var IKONA_ODKAZ = '<svg aria-hidden="true" class="pswp__icn" viewBox="0 0 32 32" width="32" height="32">' +
      '<path d="M13 19l6-6M11 15l-3 3a4 4 0 0 0 6 6l3-3M21 17l3-3a4 4 0 0 0-6-6l-3 3" fill="none" stroke="currentColor" stroke-width="2.5"/></svg>';
    var IKONA_STAHNOUT = '<svg aria-hidden="true" class="pswp__icn" viewBox="0 0 32 32" width="32" height="32">' +
      '<path d="M14 6h4v11h5l-7 7-7-7h5zM7 24h18v3H7z"/></svg>';

    var pocitadlo, popis, exif, tlacitkoPrezentace, tlacitkoCela, panel, stahnout, oznameni, napoveda;

    // The largest image of a photo: the last of its srcset, else its large image.
    function nejvetsi(f) {
      var zdroje = (f.srcset || '').split(',');
      var posledni = zdroje[zdroje.length - 1].trim().split(' ')[0];
      return posledni || f.src;
    }

    function oznamit(text) {
      if (oznameni) oznameni.textContent = text;
    }

    // The address of the photo shown: that of the page with the photo's hash.
    function zkopirovatOdkaz() {
      var adresa = location.href;
      var nazev = galerie.nazev || document.title;
      if (navigator.share && window.matchMedia('(pointer: coarse)').matches) {
        navigator.share({ title: nazev, url: adresa }).catch(function () {});
        return;
      }
      if (!navigator.clipboard) {
        oznamit('Odkaz se nepodařilo zkopírovat.');
        return;
      }
      navigator.clipboard.writeText(adresa).then(function () {
        oznamit('Odkaz je zkopírován.');
      }, function () {
        oznamit('Odkaz se nepodařilo zkopírovat.');
      });
    }

    function ukazatNapovedu(ukazat) {
      if (!napoveda) return;
      napoveda.hidden = !ukazat;
    }

    lightbox.on('uiRegister', function () {
      var p = pswp();
      p.element.setAttribute('aria-modal', 'true');
      if (sPanelem) p.element.classList.add('pswp--s-panelem');
      p.element.setAttribute('aria-label', galerie.nazev || 'Fotografie');
      p.scrollWrap.setAttribute('aria-roledescription', 'prohlížeč fotografií');

      p.ui.registerElement({
        name: 'pocitadlo',
        order: 5,
        onInit: function (el) {
          pocitadlo = el;
          el.setAttribute('aria-live', 'polite');
          el.setAttribute('aria-atomic', 'true');
        },
      });

      p.ui.registerElement({
        name: 'prezentace',
        order: 8,
        isButton: true,
        html: IKONA_PREHRAT,
        onInit: function (el) {
          tlacitkoPrezentace = el;
          el.setAttribute('aria-pressed', 'false');
          popsatTlacitko(el, 'Spustit prezentaci');
        },
        onClick: function () {
          if (prezentaceHraje) zastavitPrezentaci(); else spustitPrezentaci();
        },
      });

      p.ui.registerElement({
        name: 'odkaz',
        order: 8,
        isButton: true,
        html: IKONA_ODKAZ,
        onInit: function (el) {
          popsatTlacitko(el, navigator.share && window.matchMedia('(pointer: coarse)').matches
            ? 'Sdílet odkaz na fotografii' : 'Zkopírovat odkaz na fotografii');
        },
        onClick: zkopirovatOdkaz,
      });

      p.ui.registerElement({
        name: 'stahnout',
        order: 8,
        isButton: true,
        tagName: 'a',
        html: IKONA_STAHNOUT,
        onInit: function (el) {
          stahnout = el;
          popsatTlacitko(el, 'Stáhnout fotografii');
        },
      });

      p.ui.registerElement({
        name: 'oznameni',
        appendTo: 'root',
        onInit: function (el) {
          oznameni = el;
          el.setAttribute('role', 'status');
        },
      });

      p.ui.registerElement({
        name: 'napoveda',
        appendTo: 'root',
        onInit: function (el) {
          napoveda = el;
          el.hidden = true;
          el.id = 'lumadrin-napoveda';
          el.setAttribute('role', 'note');
          el.setAttribute('aria-label', 'Klávesy');
          var seznam = prvek('dl');
          [['← →', 'předchozí a další fotografie'], ['Z', 'přiblížit nebo oddálit'], ['Esc', 'zavřít'],
            ['?', 'tato nápověda']].forEach(function (radek) {
            seznam.append(prvek('dt', null, radek[0]), prvek('dd', null, radek[1]));
          });
          el.append(prvek('p', 'napoveda-nadpis', 'Klávesy'), seznam);
        },
      });

      p.ui.registerElement({
        name: 'cela-obrazovka',
        order: 9,
        isButton: true,
        html: IKONA_CELA,
        onInit: function (el) {
          tlacitkoCela = el;
          if (!document.fullscreenEnabled) el.hidden = true;
          popsatTlacitko(el, 'Celá obrazovka');
        },
        onClick: function () {
          if (document.fullscreenElement) {
            document.exitFullscreen().catch(function () {});
          } else {
            pswp().element.requestFullscreen().catch(function () {});
          }
        },
      });

      p.ui.registerElement({
        name: 'popis',
        appendTo: 'root',
        onInit: function (el) {
          el.id = 'lumadrin-popis';
          // A long caption scrolls in its box: keyboard users reach it too.
          el.tabIndex = 0;
          el.setAttribute('role', 'region');
          el.setAttribute('aria-label', 'Popis fotografie');
          popis = prvek('p', 'pswp__popis-text');
          exif = prvek('p', 'pswp__popis-exif');
          el.appendChild(popis);
          el.appendChild(exif);
          if (sPanelem) el.classList.add('s-panelem');
          p.element.setAttribute('aria-describedby', el.id);
        },
      });

      if (sPanelem) {
        p.ui.registerElement({
          name: 'udaje',
          appendTo: 'root',
          tagName: 'section',
          onInit: function (el) {
            panel = vytvoritPanel(el);
          },
        });
      }

      p.on('change', ukazatFotku);
      p.on('afterInit', ukazatFotku);
      p.on('keydown', function (e) {
        if (e.originalEvent.key === 'Tab') drzetFokus(e.originalEvent);
        var cil = e.originalEvent.target;
        var vPoli = cil && cil.closest && cil.closest('input, textarea');
        if (!vPoli && e.originalEvent.key === '?') {
          ukazatNapovedu(napoveda && napoveda.hidden);
          e.preventDefault();
          return;
        }
        // Escape closes the key help first, the viewer after.
        if (e.originalEvent.key === 'Escape' && napoveda && !napoveda.hidden) {
          ukazatNapovedu(false);
          e.preventDefault();
          return;
        }
        // Keys typed into the rating form are the form's, Escape excepted.
        if (cil && cil.closest && cil.closest('input, textarea, button') && cil.closest('.pswp__udaje') &&
            e.originalEvent.key !== 'Escape') {
          e.preventDefault();
        }
      });
      // Any interaction of the visitor pauses the slideshow; its own button decides for itself.
      ['pointerdown', 'keydown', 'wheel'].forEach(function (typ) {
        p.events.add(typ === 'keydown' ? document : p.element, typ, function (e) {
          if (!tlacitkoPrezentace || !tlacitkoPrezentace.contains(e.target)) zastavitPrezentaci();
        }, true); // passive; the viewer's own pool removes it on close
      });
    });

    // Tab and Shift+Tab go round the viewer's controls; the focus never leaves for the page under it.
    function drzetFokus(e) {
      var koren = pswp().element;
      var prvky = Array.prototype.filter.call(
        koren.querySelectorAll('button, textarea, input, a[href], [tabindex="0"]'),
        function (el) { return !el.disabled && el.tabIndex >= 0 && el.getClientRects().length > 0; });
      if (!prvky.length) return;
      var prvni = prvky[0];
      var posledni = prvky[prvky.length - 1];
      var aktivni = document.activeElement;
      if (e.shiftKey && (aktivni === prvni || aktivni === koren)) {
        e.preventDefault();
        posledni.focus();
      } else if (!e.shiftKey && aktivni === posledni) {
        e.preventDefault();
        prvni.focus();
      }
    }

    function popsatTlacitko(el, text) {
      el.title = text;
      el.setAttribute('aria-label', text);
    }

    document.addEventListener('fullscreenchange', function () {
      if (tlacitkoCela) popsatTlacitko(tlacitkoCela, document.fullscreenElement ? 'Ukončit celou obrazovku' : 'Celá obrazovka');
    });

    function ukazatFotku() {
      var p = pswp();
      if (!p) return;
      var f = fotografie[p.currIndex];
      if (pocitadlo) {
        pocitadlo.textContent = (p.currIndex + 1) + ' / ' + p.getNumItems() + (galerie.album ? ' · ' + galerie.album : '');
      }
      if (popis) popis.textContent = f.popis || '';
      if (exif) {
        exif.textContent = f.exif || '';
        exif.hidden = !f.exif;
      }
      if (stahnout) {
        // The largest image carries no metadata of the photo: it is made from the pixels alone.
        stahnout.href = nejvetsi(f);
        stahnout.setAttribute('download', f.soubor);
      }
      oznamit('');
      if (panel) panel.nacist(p.currIndex, false);
    }

    // --- Slideshow: a photo every four seconds; it stops at the last photo --------------------------------

    var prezentaceHraje = false;
    var prezentaceCasovac = 0;
    var prezentaceKrok = false;

    function dalsiKrok() {
      clearTimeout(prezentaceCasovac);
      prezentaceCasovac = setTimeout(function () {
        var p = pswp();
        if (!p || !prezentaceHraje) return;
        if (p.currIndex >= p.getNumItems() - 1) {
          zastavitPrezentaci();
          return;
        }
        prezentaceKrok = true;
        p.next();
        prezentaceKrok = false;
        if (p.currIndex >= p.getNumItems() - 1) zastavitPrezentaci(); else dalsiKrok();
      }, PRODLEVA_PREZENTACE);
    }

    function spustitPrezentaci() {
      var p = pswp();
      if (!p) return;
      prezentaceHraje = true;
      if (p.currIndex >= p.getNumItems() - 1) p.goTo(0); // from the last photo it starts over
      tlacitkoPrezentace.setAttribute('aria-pressed', 'true');
      tlacitkoPrezentace.classList.add('hraje');
      popsatTlacitko(tlacitkoPrezentace, 'Zastavit prezentaci');
      dalsiKrok();
    }

    function zastavitPrezentaci() {
      clearTimeout(prezentaceCasovac);
      if (!prezentaceHraje) return;
      prezentaceHraje = false;
      if (tlacitkoPrezentace) {
        tlacitkoPrezentace.setAttribute('aria-pressed', 'false');
        tlacitkoPrezentace.classList.remove('hraje');
        popsatTlacitko(tlacitkoPrezentace, 'Spustit prezentaci');
      }
    }

    // --- PHP gallery: view count, ratings and the rating form of the photo shown ---------------------------

    function vytvoritPanel(el) {
      el.setAttribute('aria-label', 'Údaje o fotografii');
      var stav = prvek('p', 'udaje-zobrazeno');
      var nadpis = prvek('h2', 'udaje-nadpis', sVelkym(slova.hodnoceni, 'Hodnocení'));
      var seznam = prvek('ul', 'udaje-hodnoceni');
      var form = prvek('form', 'udaje-formular');
      form.method = 'post';
      form.action = 'vlozit.php';
      form.noValidate = true;
      var popisek = prvek('label', null, 'Vaše hodnocení');
      popisek.htmlFor = 'lumadrin-hodnoceni';
      var pole = prvek('textarea');
      pole.id = 'lumadrin-hodnoceni';
      pole.name = 'hodnoceni';
      pole.maxLength = 2000;
      pole.rows = 3;
      // Left empty by people: a robot that fills every field gives itself away.
      var past = prvek('div', 'udaje-past');
      past.setAttribute('aria-hidden', 'true');
      var web = prvek('input');
      web.type = 'text';
      web.name = 'web';
      web.tabIndex = -1;
      web.autocomplete = 'off';
      past.appendChild(web);
      var skryta = prvek('div');
      var odeslat = prvek('button', 'udaje-odeslat', sVelkym(slova.odeslat, 'Odeslat'));
      odeslat.type = 'submit';
      var zprava = prvek('p', 'udaje-zprava');
      zprava.setAttribute('role', 'status');
      form.append(popisek, pole, past, skryta, odeslat, zprava);
      el.append(stav, nadpis, seznam, form);

      var aktualni = -1;  // the photo whose data the panel shows or awaits
      var udaje = null;

      function skryte(nazev, hodnota) {
        var input = prvek('input');
        input.type = 'hidden';
        input.name = nazev;
        input.value = String(hodnota);
        skryta.appendChild(input);
      }

      function ukazat(data) {
        udaje = data;
        stav.textContent = data.zapsano === false
          ? 'zobrazení nejde započítat: server nemůže zapisovat do složky diskuse'
          : sVelkym(slova.zobrazeno, 'Zobrazeno') + ': ' + data.zobrazeno + '×';
        seznam.textContent = '';
        (data.hodnoceni || []).forEach(function (h) {
          var li = prvek('li');
          li.append(prvek('span', 'udaje-datum', h.datum), prvek('span', 'udaje-text', h.text));
          seznam.appendChild(li);
        });
        skryta.textContent = '';
        skryte('uk', data.uk);
        skryte('cas', data.cas);
        skryte('podpis', data.podpis);
        Object.keys(data.pole || {}).forEach(function (nazev) { skryte(nazev, data.pole[nazev]); });
      }

      function nacist(index, zpet) {
        if (index === aktualni && !zpet) return; // one view per photo shown, however many events tell of it
        if (index !== aktualni) {
          aktualni = index;
          udaje = null;
          stav.textContent = '';
          seznam.textContent = '';
          skryta.textContent = '';
          zprava.textContent = '';
          pole.value = '';
        }
        fetch('udaje.php?uk=' + index + (zpet ? '&zpet=1' : ''), { credentials: 'same-origin', cache: 'no-store' })
          .then(function (r) {
            if (!r.ok) throw new Error(String(r.status));
            return r.json();
          })
          .then(function (data) {
            if (index === aktualni && pswp()) ukazat(data);
          })
          .catch(function () {
            if (index === aktualni) stav.textContent = 'Údaje o fotografii se nepodařilo načíst.';
          });
      }

      form.addEventListener('submit', function (e) {
        e.preventDefault();
        var index = aktualni;
        if (!pole.value.trim()) {
          zprava.textContent = 'Není nic napsáno !';
          pole.focus();
          return;
        }
        if (!udaje) return;
        var data = new URLSearchParams(new FormData(form));
        data.append('udaje', '1');
        odeslat.disabled = true;
        zprava.textContent = '';
        fetch('vlozit.php', { method: 'POST', body: data, credentials: 'same-origin' })
          .then(function (r) { return r.json(); })
          .then(function (odpoved) {
            if (index !== aktualni) return;
            zprava.textContent = odpoved.zprava || '';
            if (odpoved.ok) {
              pole.value = '';
              nacist(index, true);
            }
          })
          .catch(function () {
            if (index === aktualni) zprava.textContent = 'Hodnocení se nepodařilo odeslat.';
          })
          .then(function () { odeslat.disabled = false; });
      });

      return { nacist: nacist };
    }

    lightbox.on('destroy', function () {
      zastavitPrezentaci();
      pocitadlo = popis = exif = tlacitkoPrezentace = tlacitkoCela = panel = stahnout = oznameni = napoveda = null;
    });

    lightbox.init();

    // Opened by a link to a photo: the viewer shows it at once, whatever page of the gallery was asked for.
    var naStartu = indexZAdresy();
    if (naStartu >= 0) {
      history.replaceState({ lumadrinHloubka: 0 }, '', adresaFotky(naStartu));
      hloubka = 0;
      otevrit(naStartu);
    }
  }
})();
