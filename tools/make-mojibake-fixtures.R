# Writes the fixture texts of fixMojibake() from the lists below:
#   tests/testthat/fixtures/mojibake-sentences.tsv   clean sentences, three
#     per language, from which the tests and bench/mojibake.R make every kind
#     of mojibake (tests/testthat/fixtures/mojibake-kinds.R);
#   tests/testthat/fixtures/mojibake-holdout.tsv     more sentences, written
#     after the rule was tuned, that bench/mojibake.R measures apart;
#   tests/testthat/fixtures/mojibake-lookalikes.tsv  clean text that holds
#     what mojibake holds ("Ã", "Â", "Ð", capitals next to quotes, ...) and
#     must be left exactly as it is.
# All texts were written for this package. Run from the package root:
#   Rscript tools/make-mojibake-fixtures.R

sentences <- list(
  english = c(
    "The bakery on the corner opens at six, and by seven there’s a queue out the door.",
    "She said, “We’ll leave the key under the mat — don’t forget to lock the gate.”",
    "Tickets cost €12 for adults; children under five travel free on weekdays."),
  german = c(
    "Im Frühling blühen die Äpfel im Garten meiner Großmutter besonders schön.",
    "Die Brücke über den Fluss wird nächste Woche wegen Bauarbeiten gesperrt.",
    "„Könnten Sie mir bitte sagen, wo der Bahnhof ist?“, fragte die ältere Dame."),
  french = c(
    "L’été dernier, nous avons loué une maison près de la côte, à deux pas de la plage.",
    "Ça m’a pris trois heures pour réparer le vélo de ma sœur ; il était très abîmé.",
    "Le garçon a commandé une crêpe au chocolat et un café crème à la terrasse."),
  spanish = c(
    "El año pasado viajamos al norte de España y comimos mariscos en un pueblo pequeño.",
    "¿Sabes dónde está la estación? Necesito llegar antes de las ocho de la mañana.",
    "Mi abuela cocinó una paella enorme para la reunión familiar del domingo."),
  portuguese = c(
    "No verão passado, fomos à praia todos os dias e comemos peixe grelhado.",
    "A irmã do João não sabia que a reunião tinha mudado para a próxima segunda-feira.",
    "As crianças correram pelo jardim até que a mãe as chamou para o almoço."),
  italian = c(
    "Ieri sera abbiamo mangiato una pizza buonissima in una piccola trattoria del centro.",
    "Perché non vieni con noi al mare sabato? Partiremo presto, verso le sette.",
    "La città è più bella in autunno, quando le strade sono tranquille e l’aria è fresca."),
  dutch = c(
    "Gisteren zijn we ondanks de ijskoude wind met de fiets naar het strand gereden, één band was lek.",
    "De bakker op de hoek verkoopt het lekkerste brood van de wijk, en de ideeën voor zijn taarten zijn origineel.",
    "Mijn buurman heeft zijn oude auto verkocht en gaat nu elke dag met de trein naar zijn café."),
  swedish = c(
    "På sommaren brukar vi åka till stugan vid sjön och plocka blåbär i skogen.",
    "Kan du köpa mjölk och bröd på vägen hem från jobbet i kväll?",
    "Det snöade hela natten, så barnen byggde en stor snögubbe på gården."),
  norwegian = c(
    "Vi gikk på ski over fjellet og overnattet i en liten hytte ved vannet.",
    "Bestemor bakte vafler til alle barnebarna på søndag ettermiddag.",
    "Det blåser kaldt fra nord, så ta med deg en ekstra genser på turen."),
  danish = c(
    "Vi spiste rødgrød med fløde i haven, mens solen gik ned bag træerne.",
    "Min søster flyttede til Aarhus for at læse på universitetet.",
    "Cyklen står i gården, men den forreste bremse virker ikke længere."),
  finnish = c(
    "Kesällä menemme mökille järven rannalle ja saunomme joka ilta.",
    "Hän söi aamupalaksi ruisleipää, juustoa ja kupillisen kahvia.",
    "Lumi sulaa nopeasti, kun aurinko paistaa koko päivän."),
  icelandic = c(
    "Við fórum í sund í gær og síðan borðuðum við fisk á litlum veitingastað.",
    "Þetta er fallegasta fjall sem ég hef séð á ævinni.",
    "Börnin léku sér úti í snjónum þangað til það varð dimmt."),
  polish = c(
    "Wczoraj wieczorem sąsiadka przyniosła nam koszyk świeżych jabłek z ogrodu.",
    "Żółty rower stał oparty o ścianę, a obok leżał zgubiony kapelusz.",
    "Dzieci zjadły połowę ciasta, zanim zdążyłam nakryć do stołu."),
  czech = c(
    "Včera jsme šli na procházku do parku a potkali jsme tam starého přítele.",
    "Můj dědeček každé ráno čte noviny a pije černou kávu bez cukru.",
    "Na zahradě rostou jahody, třešně a spousta krásných květin."),
  slovak = c(
    "Minulý týždeň sme boli na výlete v horách a videli sme kamzíky.",
    "Moja sestra pečie najlepšie koláče v celej dedine.",
    "Vlak meškal takmer hodinu, pretože na trati padal sneh."),
  hungarian = c(
    "Tegnap este a barátaimmal egy kis étteremben vacsoráztunk a folyóparton.",
    "A nagymamám kertjében rengeteg gyönyörű virág nyílik tavasszal.",
    "Szeretnék egy jegyet venni a következő vonatra Szegedre."),
  romanian = c(
    "Ieri am mers la piață și am cumpărat roșii, castraveți și brânză proaspătă.",
    "Bunica ne-a povestit despre copilăria ei într-un sat de lângă munte.",
    "Școala se închide la ora patru, iar copiii așteaptă autobuzul în fața porții."),
  croatian = c(
    "Prošlog ljeta smo putovali uz obalu i kupali se u čistom moru.",
    "Moja baka svake nedjelje peče kolač od jabuka za cijelu obitelj.",
    "Željeznička stanica nalazi se odmah iza glavnog trga."),
  slovenian = c(
    "Včeraj smo se povzpeli na hrib in uživali v čudovitem razgledu.",
    "Moj brat študira medicino v Ljubljani in živi v majhnem stanovanju.",
    "Za večerjo smo jedli juho, krompir in solato z bučnim oljem."),
  turkish = c(
    "Geçen hafta sonu dedemlerin köyüne gittik ve bahçeden kiraz topladık.",
    "Öğleden sonra çay içip eski fotoğraflara baktık, çok güzel bir gündü.",
    "İstanbul’da trafik akşamları çok yoğun olduğu için metroyu tercih ediyorum."),
  lithuanian = c(
    "Vakar vakare mes ilgai vaikščiojome po senamiestį ir gėrėme arbatą.",
    "Mano močiutė augina daržoves ir kiekvieną rudenį verda uogienę.",
    "Traukinys į Kauną išvyksta lygiai aštuntą valandą ryto."),
  latvian = c(
    "Vakar mēs gājām uz jūru un ilgi staigājām gar krastu.",
    "Mana māsa cep vislabākās maizītes visā pilsētā.",
    "Rudenī koku lapas kļūst dzeltenas un sarkanas."),
  estonian = c(
    "Eile käisime metsas seenel ja korjasime terve korvitäie kukeseeni.",
    "Mu vend õpib ülikoolis ajalugu ja töötab õhtuti kohvikus.",
    "Talvel on päevad lühikesed ja öösiti on väga külm."),
  catalan = c(
    "L’estiu passat vam anar a la platja cada dia i vam menjar molt de peix.",
    "La meva àvia cuina la millor escudella de tot el barri.",
    "Demà al matí agafarem el tren cap a Girona per visitar uns amics."),
  vietnamese = c(
    "Hôm qua chúng tôi đi chợ mua rau, cá và một ít trái cây tươi.",
    "Bà tôi thường kể chuyện cổ tích cho các cháu nghe mỗi buổi tối.",
    "Trời mưa rất to nên chúng tôi phải ở nhà cả ngày."),
  azerbaijani = c(
    "Dünən axşam dostlarımla şəhərin mərkəzində gəzdik və çay içdik.",
    "Nənəm hər bazar günü bizim üçün dadlı plov bişirir.",
    "Qatar səhər saat yeddidə Bakıdan yola düşür."),
  welsh = c(
    "Aethon ni am dro ar hyd y traeth ddoe, ac roedd y gwynt yn gryf iawn.",
    "Mae fy mam-gu yn byw mewn tŷ bach ger yr afon.",
    "Rydw i’n hoffi darllen llyfrau hanes yn y gaeaf."),
  russian = c(
    "Вечером мы долго сидели на веранде и слушали, как за рекой лают собаки.",
    "Бабушка рассказывала о своём детстве в деревне и о холодных зимах.",
    "Поезд отправляется ровно в восемь утра, не опаздывайте, пожалуйста."),
  ukrainian = c(
    "Учора ввечері ми довго гуляли парком і говорили про майбутню подорож.",
    "Моя бабуся щонеділі пече пиріжки з вишнями для всієї родини.",
    "Її брат працює в лікарні й часто чергує вночі."),
  belarusian = c(
    "Учора мы доўга гулялі па старым горадзе і пілі гарбату ў кавярні.",
    "Мая бабуля кожную восень варыць смачнае варэнне з парэчак.",
    "Цягнік адпраўляецца роўна а восьмай гадзіне раніцы."),
  bulgarian = c(
    "Тази сутрин пазарът беше пълен с хора, които купуваха домати и чушки.",
    "Баба ми винаги пече баница за празниците и кани цялото семейство.",
    "Влакът за Пловдив тръгва след двадесет минути от първи коловоз."),
  serbian = c(
    "Прошле године смо путовали кроз планине и спавали у малој кући крај језера.",
    "Мој деда сваког јутра пије кафу и чита новине на тераси.",
    "Љубазна продавачица нам је препоручила најбољи сир на пијаци."),
  kazakh = c(
    "Кеше кешке біз достарыммен бірге қаланың орталығында серуендедік.",
    "Әжем әр жексенбі сайын бізге дәмді бауырсақ пісіреді.",
    "Пойыз таңғы сағат жетіде Алматыдан жолға шығады."),
  greek = c(
    "Το καλοκαίρι πηγαίναμε κάθε μέρα στη θάλασσα με τα ποδήλατα.",
    "Η γιαγιά μας ετοίμαζε σπανακόπιτα και κρύο νερό για όλους.",
    "Το τρένο για τη Θεσσαλονίκη φεύγει στις οκτώ το πρωί."),
  armenian = c(
    "Երեկ երեկոյան մենք երկար զբոսնեցինք քաղաքի կենտրոնում։",
    "Տատիկս ամեն կիրակի մեզ համար համեղ գաթա է թխում։",
    "Գնացքը մեկնում է առավոտյան ժամը ութին։"),
  georgian = c(
    "გუშინ საღამოს მეგობრებთან ერთად ქალაქის ცენტრში ვისეირნეთ.",
    "ბებიაჩემი ყოველ კვირას გემრიელ ხაჭაპურს აცხობს.",
    "მატარებელი დილის რვა საათზე გადის."),
  hebrew = c(
    "בבוקר הלכנו לשוק הגדול וקנינו ירקות טריים, גבינה ולחם חם.",
    "סבתא שלי אופה עוגת תפוחים בכל יום שישי לכל המשפחה.",
    "הרכבת לחיפה יוצאת בשמונה בבוקר מהרציף הראשון."),
  arabic = c(
    "ذهبنا أمس إلى السوق واشترينا الخضروات والفواكه الطازجة.",
    "تطبخ جدتي كل يوم جمعة طعاماً لذيذاً لجميع أفراد العائلة.",
    "يغادر القطار إلى الإسكندرية في الساعة الثامنة صباحاً."),
  persian = c(
    "دیروز با دوستانم به پارک رفتیم و چای نوشیدیم.",
    "مادربزرگم هر جمعه برای ما آش خوشمزه می‌پزد.",
    "قطار ساعت هشت صبح از ایستگاه مرکزی حرکت می‌کند."),
  hindi = c(
    "कल शाम हम दोस्तों के साथ पार्क में घूमने गए और चाय पी।",
    "मेरी दादी हर रविवार हमारे लिए स्वादिष्ट खीर बनाती हैं।",
    "ट्रेन सुबह आठ बजे मुख्य स्टेशन से रवाना होती है।"),
  bengali = c(
    "গতকাল সন্ধ্যায় আমরা বন্ধুদের সাথে নদীর ধারে হাঁটতে গিয়েছিলাম।",
    "আমার দিদিমা প্রতি রবিবার আমাদের জন্য মিষ্টি পিঠা বানান।",
    "ট্রেনটি সকাল আটটায় প্রধান স্টেশন থেকে ছাড়ে।"),
  tamil = c(
    "நேற்று மாலை நாங்கள் நண்பர்களுடன் கடற்கரைக்குச் சென்றோம்.",
    "என் பாட்டி ஒவ்வொரு ஞாயிற்றுக்கிழமையும் சுவையான பாயசம் செய்வார்.",
    "ரயில் காலை எட்டு மணிக்கு புறப்படும்."),
  thai = c(
    "เมื่อวานนี้ฉันไปตลาดกับคุณแม่ เราซื้อผลไม้สดและผักหลายอย่าง",
    "คุณยายทำขนมอร่อยให้หลาน ๆ ทุกวันอาทิตย์",
    "รถไฟออกจากสถานีกลางตอนแปดโมงเช้า"),
  chinese = c(
    "上个周末，我们全家去郊外爬山，中午在山顶的小饭馆吃了面条。",
    "我奶奶每个星期天都给我们做好吃的饺子。",
    "火车早上八点从北京站出发，请不要迟到。"),
  japanese = c(
    "昨日の午後、友達と一緒に古い神社を訪ねました。",
    "祖母は毎週日曜日に、私たちのためにおいしいおにぎりを作ってくれます。",
    "電車は朝八時に東京駅を出発します。遅れないでください。"),
  korean = c(
    "어제 저녁에 친구들과 함께 시장에 가서 떡볶이를 먹었습니다.",
    "할머니는 매주 일요일마다 우리를 위해 맛있는 김치찌개를 끓여 주십니다.",
    "기차는 아침 여덟 시에 서울역에서 출발합니다."),
  emoji = c(
    "Great game last night 🎉⚽ see you all next week 👋",
    "Coffee ☕ first, then the meeting 📅 at 10:30 — don’t be late 😅",
    "Our café’s new menu 🍰🍓 is out: try the crème brûlée!")
)

# Held out: sentences written after the rule was tuned on the ones above,
# measured apart by bench/mojibake.R to show how it does on unseen text.
holdout <- list(
  english = c("The committee’s report — all 240 pages — arrives on Friday.", "“Is it safe?” she asked, glancing at the café’s cracked window."),
  german = c("Die Übergabe der Schlüssel erfolgt morgen früh um neun Uhr.", "Wir haben im Süden Österreichs eine gemütliche Hütte gemietet."),
  french = c("Où est passée la clé ? Je l’ai posée près du téléphone.", "Les élèves ont préparé une pièce de théâtre pour la fête de Noël."),
  spanish = c("El niño pidió una canción más antes de dormir.", "Según el pronóstico, mañana lloverá en la región andaluza."),
  portuguese = c("Não há razão para pressa; a reunião começa às três horas.", "O avô contou histórias do sertão enquanto o café esfriava."),
  italian = c("Non so perché la farmacia è chiusa proprio oggi.", "Abbiamo visitato la città vecchia e un museo molto più grande."),
  polish = c("Zażółć gęślą jaźń to znane zdanie z wszystkimi polskimi literami.", "Jutro rano pojedziemy pociągiem do Łodzi na spotkanie."),
  czech = c("Příští týden budeme malovat pokoj a koupíme nový nábytek.", "Děti si hrály na louce, dokud nezačalo pršet."),
  hungarian = c("Az öreg halász minden reggel kievezett a tóra.", "Holnap délután elmegyünk a könyvtárba és a múzeumba."),
  romanian = c("Mâine dimineață plecăm spre mare cu trenul de la ora șapte.", "Bunicul își amintește de iernile geroase din copilărie."),
  turkish = c("Yarın sabah erkenden kalkıp pazara gideceğiz.", "Öğretmenimiz bize güzel bir şiir okudu ve hepimiz çok beğendik."),
  swedish = c("Vi åt kräftor på altanen och lyssnade på regnet.", "Hon cyklade över bron för att hinna till tåget."),
  icelandic = c("Í gær sáum við norðurljósin yfir fjörðinum.", "Hann keypti þrjár bækur í bókabúðinni."),
  vietnamese = c("Chúng tôi đã đến thăm Huế vào mùa thu năm ngoái.", "Mẹ tôi nấu phở rất ngon vào mỗi sáng chủ nhật."),
  russian = c("Завтра мы поедем на дачу и будем собирать яблоки.", "В библиотеке было тихо, только часы громко тикали на стене."),
  ukrainian = c("Наступного тижня ми поїдемо до Карпат на вихідні.", "Він довго шукав ключі, а вони лежали в кишені."),
  bulgarian = c("Утре ще отидем на планина, ако времето е хубаво.", "Децата играха в двора до късно вечерта."),
  greek = c("Αύριο θα πάμε στο χωριό να δούμε τους παππούδες.", "Το μουσείο ήταν κλειστό, οπότε περπατήσαμε στην παραλία."),
  hebrew = c("מחר נלך לים אם מזג האוויר יהיה טוב.", "הילדים שיחקו בגן עד שהחשיך."),
  arabic = c("سنذهب غداً إلى البحر إذا كان الجو جميلاً.", "قرأت الطالبة الكتاب كله في يوم واحد."),
  hindi = c("कल हम बाज़ार जाकर सब्ज़ियाँ खरीदेंगे।", "बच्चे देर शाम तक मैदान में खेलते रहे।"),
  thai = c("พรุ่งนี้เราจะไปเที่ยวทะเลกับครอบครัว", "เด็ก ๆ เล่นฟุตบอลในสนามจนมืด"),
  chinese = c("明天我们打算去海边看日出。", "图书馆里很安静，只有翻书的声音。"),
  japanese = c("明日は家族と一緒に海へ行く予定です。", "図書館はとても静かで、ページをめくる音だけが聞こえました。"),
  korean = c("내일은 가족과 함께 바다에 갈 예정입니다.", "도서관은 아주 조용해서 책장 넘기는 소리만 들렸습니다."),
  georgian = c("ხვალ ზღვაზე წავალთ, თუ ამინდი კარგი იქნება.", "ბავშვები ეზოში გვიანობამდე თამაშობდნენ."),
  armenian = c("Վաղը կգնանք ծով, եթե եղանակը լավ լինի։", "Երեխաները բակում խաղում էին մինչև ուշ երեկո։")
)

# Clean text that holds what mojibake holds: it must come back unchanged.
lookalikes <- c(
  "SÃO PAULO É A MAIOR CIDADE DO BRASIL",
  "A IRMÃ DO JOÃO CHEGOU ONTEM À NOITE",
  "Ele disse: “NÃO”, e saiu da sala.",
  "O filme “IRMÃ” estreia amanhã.",
  "CORAÇÃO, AÇÃO, EMOÇÃO E PAIXÃO",
  "ÎNVĂȚĂMÂNTUL ROMÂNESC ÎȘI CAUTĂ DRUMUL",
  "Pâine, câine, mâine și România",
  "ÎŞI DOREŞTE SĂ CÂŞTIGE",
  "ÞAÐ ER GOTT AÐ BÚA Á ÍSLANDI",
  "Þórður og Ðóra fóru í ferðalag",
  "VIÐ ÞÖKKUM ÞÉR FYRIR",
  "Ça va ? Ça dépend du jour.",
  "« Ça alors ! » s’écria-t-elle.",
  "«Ça» est un roman de Stephen King.",
  "À PARTIR DE DEMAIN, LE MUSÉE FERMERA À 18 H.",
  "PRÊT-À-PORTER — COLLECTION ÉTÉ",
  "CAFÉ™ et CRÊPERIE®, depuis 1990",
  "NESTLÉ® et DANONE™ ont annoncé leurs résultats",
  "© 2024 Société Générale — tous droits réservés",
  "Température : 25 °C, humidité : 60 %",
  "Surface : 45 m², volume : 120 m³",
  "Prix : ½ tarif pour les moins de 12 ans",
  "x² + y² = z², et ±3 %",
  "ÜBER 50 % DER BÜRGER SIND DAFÜR",
  "GRÜẞE AUS MÜNCHEN UND GROẞBRITANNIEN",
  "„ÄRGER“ UND „ÖL“",
  "ÅRET RUNDT I ÅLBORG — ÆBLER OG ØL",
  "ÑOÑO y ÑANDÚ son palabras raras",
  "AÑO NUEVO, ESPAÑA",
  "ÉCOLE, ÉTÉ, ÉLÈVE",
  "ÐÐ ÞÞ ÆÆ ØØ",
  "ЦІ ДІТИ ПІШЛИ ДО ШКОЛИ",
  "ЦІ",
  "ДІЯ І ЇЇ НАСЛІДКИ",
  "Рёв мотора разбудил всех соседей.",
  "Её брат ещё не пришёл.",
  "ВСЁ ЕЩЁ ЖДЁМ",
  "Україна, Київ, Львів, Дніпро",
  "її дії, їхні мрії",
  "Ђорђе и Љиљана живе у Нишу",
  "ЉУБАВ, ЊЕГОШ, ЂАК, ЋЕРКА, ЏЕП",
  "ЎСЁ БУДЗЕ ДОБРА",
  "ЁЛКА И ЁЖИК",
  "KOŃ I ŚWIĘTY ŁUK",
  "ŻÓŁW ŹLE ŚPI",
  "ČESKÁ ŠKODA A ŽELEZNICE",
  "ŘEKA, ŠÍŘE, ŽÍZEŇ",
  "ĽUDIA Z ŠTÚROVA",
  "ŐSZI ÜNNEP ÉS ŰRHAJÓ",
  "ĞÜNEŞ İSTANBUL’DA DOĞDU",
  "ŞİMDİ ÇIKIYORUM",
  "Ÿ et œ, Œuvre complète",
  "«écrit» et «été»",
  "Paris—été 2023",
  "1ª edição, 2º lugar",
  "Nº 5 e nº 6",
  "£100, ¥500, €20, ¢5",
  "¿Qué? ¡Olé!",
  "Daß und Straße — GROß",
  "Café “Ñandú” — menú del día",
  "µg, ±0,5 °C, ¼ de litre",
  "┌──┐ │ok│ └──┘",
  "Ω ≈ ∑ π √ ∞ ≤ ≥",
  "αβγ ΑΒΓ Ωμέγα",
  "ÀÁÂÃÄÅ àáâãäå",
  "ÈÉÊË èéêë ÌÍÎÏ ìíîï",
  "ÒÓÔÕÖ òóôõö ÙÚÛÜ ùúûü",
  "Ã é Â ê Ð ð Ñ ñ",
  "à la carte, déjà vu, voilà",
  "naïve, Noël, Zoë, coöperate",
  "Ünal Öztürk Şahin Çelik",
  "Õun ja õhtu",
  "Łódź, Gdańsk, Kraków",
  "Đà Nẵng và Hà Nội",
  "Ếch ngồi đáy giếng",
  "Ơn trời, Ưu tiên",
  "Şişli’de ağır trafik",
  "Ḥusayn, Ṣāliḥ, Ṭāhā",
  "Søren Kierkegaard, Åse Ødegård",
  "Ærø og Æbelø",
  "Ísland og Ítalía",
  "Ýmislegt og Ýr",
  "Ángel, Álvaro e Íñigo",
  "Íris e Ígor",
  "ĀĒĪŪ āēīū",
  "ČĆŠŽĐ čćšžđ",
  "ŠÍŘKA ÚDOLÍ",
  "ÂN ÎN",
  "Â, Ã, Ä, Å",
  "ÃÂ",
  "NÃO!",
  "NÃO…",
  "IRMÃ’S",
  "MÃE—FILHA",
  "ÇA ET ÇÀ",
  "ÓCULOS™",
  "É”",
  "ΈΝΑ ΌΜΟΡΦΟ ΝΗΣΊ",
  "Ά Έ Ή Ί Ό Ύ Ώ",
  "שָׁלוֹם עֲלֵיכֶם",
  "مَرْحَبًا بِكُمْ",
  "नमस्ते दुनिया",
  "café\u00a0crème",
  "prix\u00a0: 5\u00a0€",
  "«\u00a0Bonjour\u00a0»",
  "e\u0301te\u0301 (decomposed)",
  "Zoe\u0308 and Noe\u0308l",
  "ﬁnal ﬂow",
  "日本語と한국어と中文",
  "½ ¼ ¾ ⅓",
  "™®©℠",
  "→ ← ↑ ↓",
  "• item one • item two",
  "ʻōlelo Hawaiʻi",
  "Україна — це Європа",
  "м’ята, п’ять, сім’я",
  "мʼята, пʼять",
  "Ðỗ Văn Minh",
  # written with the held-out sentences
  "ÉTÉ ÀÉROPORT — DÉPART 7 H",
  "NÃO FUNCIONA, IRMÃ!",
  "“AÇÃO” é a palavra",
  "Ãgua? não: Água",
  "ÂMBITO E ÂNCORA",
  "Þú ert ágæt",
  "ÐÆTT",
  "ЧИ Є ТУТ ІНШІ?",
  "ЇЖАК І ЄНОТ",
  "БЄЛІЙ",
  "ДІМ",
  "ПІВ",
  "Ёж",
  "её",
  "моё",
  "ŞİŞLİ",
  "ÇĞÖŞÜ",
  "Ăla",
  "ȘI ÎN",
  "ÆØÅ æøå",
  "ß ẞ",
  "Straße—Weg",
  "«À bientôt»",
  "— À demain",
  "Ç’est la vie",
  "O’Neill’s café",
  "L’Hôpital",
  "100 µm ± 2 %",
  "3½ × 4¼",
  "Æsir og Ásynjur",
  "Œdipe",
  "№ 5, § 3",
  "Ω-3",
  "™",
  "Â",
  "Ã",
  "Ð",
  "Ñ"
)

write_tsv <- function(columns, path) {
  stopifnot(!any(grepl("[\t\n]", unlist(columns))))
  lines <- c(paste(names(columns), collapse = "\t"),
             do.call(paste, c(unname(columns), sep = "\t")))
  con <- file(path, "wb")
  on.exit(close(con))
  writeLines(enc2utf8(lines), con, useBytes = TRUE)
}

write_tsv(list(language = rep(names(sentences), lengths(sentences)),
               text = unlist(sentences, use.names = FALSE)),
          "tests/testthat/fixtures/mojibake-sentences.tsv")
write_tsv(list(language = rep(names(holdout), lengths(holdout)),
               text = unlist(holdout, use.names = FALSE)),
          "tests/testthat/fixtures/mojibake-holdout.tsv")
write_tsv(list(text = lookalikes), "tests/testthat/fixtures/mojibake-lookalikes.tsv")
