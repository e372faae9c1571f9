# More texts for the short-value letter model (tools/make-short-text-model.R),
# besides those of tools/make-mojibake-model-text.R: languages that model
# has little or none of. Written for the package, on subjects of their own;
# never the column fixtures' prose (tools/column-texts.R) nor the sample
# texts, on which bench/accuracy.R scores the model. One element is one
# paragraph; the names are languages.

short_text_more <- list(
  danish = c(
    "Om sommeren cykler vi langs kysten til et lille fiskerleje, hvor vi køber røget sild og drikker kaffe på havnen, mens bådene lægger til.",
    "Min bedstemor strikkede sokker til hele familien hver vinter. Hun sagde altid, at uld er det bedste mod kulde og fugt.",
    "Skolen ligger tæt på søen, og i frikvarteret løber børnene ned til bredden for at kaste sten og se på ænderne.",
    "Vejrudsigten lover regn i morgen, så vi må udsætte turen til skoven. Måske kan vi i stedet besøge biblioteket og læse aviser.",
    "Købmanden på hjørnet sælger frisk brød, æbler, pærer og grøntsager fra egnens gårde. Om lørdagen er der altid kø ved disken."),
  norwegian = c(
    "Fjorden er dyp og smal, og fjellene rundt den er dekket av snø langt ut på våren. Om høsten farges bjørkene gule og røde.",
    "Vi gikk på ski over vidda i tre dager og sov i små hytter. Maten smakte godt etter en lang dag ute i kulden."),
  swedish = c(
    "På midsommarafton dansar vi kring stången, äter sill med färskpotatis och jordgubbar till efterrätt. Kvällen är ljus nästan hela natten.",
    "Älgen står stilla vid skogsbrynet och tittar på oss. Sedan försvinner den tyst mellan träden, och vi fortsätter vår vandring."),
  romanian = c(
    "În fiecare toamnă bunicii mei culeg strugurii din grădină și fac vin în pivnița casei. Copiii ajută la cules și mănâncă mulți struguri.",
    "Marea Neagră este caldă vara, iar plajele sunt pline de turiști. Seara ne plimbăm pe faleză și privim cum apune soarele.",
    "Școala noastră are o bibliotecă mare, în care găsești cărți de istorie, de știință și de poezie. Bibliotecara ne ajută mereu să alegem.",
    "Pâinea se coace în cuptor timp de o oră. Când iese, casa miroase a făină, a drojdie și a copilărie.",
    "Țăranii din satul acesta cresc oi și fac brânză. Iarna drumurile sunt acoperite de zăpadă și satul pare adormit.",
    "Mâine plecăm în munți, așa că trebuie să ne pregătim rucsacii, hainele groase și bocancii. Sperăm să nu plouă.",
    "Fratele meu învață să cânte la vioară. Exersează în fiecare zi după-amiaza, iar vecinii spun că se aude tot mai frumos."),
  turkish = c(
    "Sabahları balıkçılar limandan erkenden çıkar ve öğleye doğru teknelerle geri döner. Çarşıdaki satıcılar taze balıkları hemen alır.",
    "Büyükannem her bayramda baklava yapar. Hamuru ince ince açar, arasına ceviz koyar ve şerbeti soğuk olarak döker.",
    "Şehrin eski mahallelerinde dar sokaklar, ahşap evler ve küçük çeşmeler vardır. Akşamları çay bahçeleri kalabalık olur.",
    "Öğretmenimiz bize kuşların göç yollarını anlattı. Sonbaharda leylekler güneye uçar, ilkbaharda ise aynı yuvalara döner.",
    "İstanbul'da vapurla karşıya geçmek çok keyiflidir. Martılar simit parçalarını havada yakalar, yolcular denizi seyreder.",
    "Doktor bana daha çok su içmemi ve her gün yürüyüş yapmamı söyledi. Şimdi işe yürüyerek gidiyorum ve kendimi iyi hissediyorum.",
    "Kışın dağ köylerinde kar yüksekliği bir metreyi geçer. Çocuklar kızakla kayar, büyükler sobanın başında sohbet eder."),
  esperanto = c(
    "Ĉiun someron ni veturas al la montaro kaj loĝas en malgranda dometo apud la lago. Matene ni naĝas, vespere ni legas librojn.",
    "Mia fratino ŝatas kuiri. Hieraŭ ŝi preparis supon el terpomoj kaj fungoj, kaj ĉiuj manĝis ĝis la lasta guto.",
    "La kunveno okazos ĵaŭdon en la urba biblioteko. Bonvolu kunporti vian kajeron kaj alveni ĝustatempe.",
    "Ŝi demandis min, ĉu mi jam vizitis la malnovan kastelon. Mi respondis, ke ne, sed ke mi volonte iros tien dimanĉe.",
    "Aŭtune la folioj flaviĝas kaj falas. La infanoj kolektas kaŝtanojn en la parko kaj faras el ili etajn bestojn."),
  maltese = c(
    "Il-baħar madwar il-gżira huwa ċar u sħun fis-sajf. Ħafna nies jgħumu kuljum u jieklu l-ħut frisk fil-lokal tal-port.",
    "In-nanna tagħna tagħmel il-ħobż tal-malti kull nhar ta' Ħadd. Ir-riħa tiegħu timla d-dar kollha."),
  french = c(
    "Le marché du samedi s'installe sur la place de l'église. On y trouve des fromages, du pain frais, des légumes et des fleurs coupées.",
    "Pendant les vacances d'été, nous sommes allés à la mer en Bretagne. Il a plu presque tous les jours, mais les crêpes étaient délicieuses.",
    "Ma sœur étudie la médecine à Lyon. Elle travaille beaucoup, mais elle trouve toujours le temps de téléphoner à notre mère.",
    "Après le dîner, le grand-père raconte des histoires de son enfance à la campagne, quand l'électricité n'était pas encore arrivée au village.",
    "Où as-tu mis les clés de la voiture ? Je les ai cherchées partout : dans la cuisine, près de la fenêtre et même dans le jardin.",
    "Noël approche et les vitrines des magasins sont décorées de guirlandes. Les enfants écrivent leur lettre au père Noël avec soin."),
  spanish = c(
    "El domingo fuimos al mercado del pueblo y compramos tomates, pimientos, cebollas y un melón enorme. Después comimos en la plaza.",
    "Mi abuelo cuenta que, cuando era niño, caminaba dos horas para llegar a la escuela. En invierno el camino se llenaba de barro.",
    "¿Sabes dónde está la estación de tren? Sí, sigue recto por esta calle y gira a la izquierda después del puente.",
    "La biblioteca municipal organiza talleres de lectura para niños todos los miércoles. Este mes el tema es la vida en el océano.",
    "Año tras año las cigüeñas vuelven al campanario de la iglesia. Los vecinos dicen que traen buena suerte al pueblo.",
    "Ayer llovió muchísimo y el río creció tanto que cerraron el puente. Hoy, en cambio, hace sol y la gente pasea por la orilla."),
  portuguese = c(
    "No verão, a família reúne-se na casa da avó, perto do mar. As crianças brincam na areia e à noite comemos peixe grelhado.",
    "A estação de comboios fica ao lado do mercado. Não te esqueças de comprar o bilhete antes de subir, senão pagas multa."),
  german = c(
    "Am Wochenende wandern wir oft durch den Wald hinter dem Dorf. Im Frühling blühen dort Buschwindröschen, im Herbst sammeln wir Pilze.",
    "Mein Großvater war Schreiner. Er baute Tische, Stühle und Schränke, und in seiner Werkstatt roch es immer nach Holz und Leim.",
    "Die Straßenbahn fährt alle zehn Minuten zum Bahnhof. Wer früh aufsteht, bekommt noch einen Sitzplatz am Fenster.",
    "Für das Fest brauchen wir Brötchen, Würstchen, Käse und Getränke. Außerdem müssen wir die Tische im Hof aufstellen.",
    "Über Nacht hat es geschneit, und die Kinder bauen im Garten einen Schneemann. Später trinken alle heißen Kakao in der Küche."),
  dutch = c(
    "In het voorjaar fietsen we langs de bloeiende bollenvelden. De tulpen staan in lange rijen, rood, geel en paars.",
    "Op zaterdag gaan we naar de markt om verse vis, kaas en groenten te kopen. Daarna drinken we koffie in het café op de hoek."),
  italian = c(
    "D'estate la nonna prepara la salsa di pomodoro con le verdure dell'orto. Tutta la famiglia aiuta e la cucina profuma di basilico.",
    "Perché non vieni con noi al mare domenica? Partiamo presto, così troviamo posto sulla spiaggia e torniamo prima di sera.",
    "La città è famosa per le sue piazze, le fontane e le chiese antiche. Più di un milione di turisti la visita ogni anno."),
  czech = c(
    "Na jaře jsme zasadili na zahradě jabloně a hrušně. Dědeček říkal, že první ovoce sklidíme až za čtyři roky.",
    "Vlak do Brna odjíždí z druhého nástupiště v sedm hodin. Jízdenku si můžete koupit v pokladně nebo přímo u průvodčího.",
    "Moje sestra pracuje jako zdravotní sestra v nemocnici. Často má noční směny, ale práce ji baví a pacienti ji mají rádi.",
    "V zimě chodíme bruslit na zamrzlý rybník za vesnicí. Děti staví sněhuláky a večer pijeme teplý čaj u kamen."),
  polish = c(
    "Co niedzielę chodzimy z dziadkiem na spacer nad rzekę. Opowiada nam o czasach, gdy jeździł pociągiem parowym do pracy.",
    "Zupa pomidorowa z ryżem to ulubione danie mojej córki. Gotuję ją w każdy czwartek, a ona zjada dwa talerze.",
    "Jesienią w górach robi się zimno i mgliście. Turyści zakładają ciepłe kurtki i piją gorącą herbatę w schroniskach.",
    "Księgarnia na rogu ulicy sprzedaje też stare mapy i pocztówki. Właściciel zna historię każdej z nich.",
    "Jesień przyszła wcześnie. Co dzień rano na łąkach leży szron, a koń sąsiada stoi pod kasztanem i czeka na słońce.",
    "Dzień dobry, poproszę dwie bułki i kawałek sera. Czy ma pani też świeże jabłka? Niestety, dziś już nie ma.",
    "Ćwiczenia z gramatyki zajęły mi cały wieczór. Źle odmieniłem kilka słów, ale nauczycielka była zadowolona."),
  hungarian = c(
    "Nyáron a Balatonnál nyaralunk. A gyerekek egész nap a vízben játszanak, este pedig lángost eszünk a parton.",
    "A nagymamám minden vasárnap húslevest főz, és utána mákos süteményt süt. Az egész család összegyűlik az ebédnél.",
    "Az állomáson hosszú sor állt a pénztár előtt. A vonat késett, így volt időnk kávét inni és újságot olvasni.",
    "Tavasszal a kertben tulipánok és nárciszok nyílnak. Szomszédunk gyümölcsfái alatt méhek zümmögnek."),
  slovak = c(
    "V lete chodíme k babke na dedinu, kde máme záhradu plnú zeleniny. Ráno zbierame vajíčka a poobede sa kúpeme v potoku.",
    "Kníhkupectvo v našom meste predáva aj staré mapy. Predavač vie o každej z nich povedať zaujímavý príbeh."),
  lithuanian = c(
    "Vasarą važiuojame prie jūros į Palangą. Vaikai renka gintarą pakrantėje, o vakare visi valgome cepelinus ir šaltibarščius.",
    "Mūsų mokykloje yra didelė biblioteka, kurioje galima rasti knygų apie istoriją, gamtą ir keliones.",
    "Rudenį miškuose daug grybų ir uogų. Senelė iš jų verda uogienę ir džiovina grybus žiemai.",
    "Šeštadienį turguje pirkome šviežios duonos, sūrio, obuolių ir medaus. Pardavėja buvo labai maloni."),
  latvian = c(
    "Ziemā ezers aizsalst, un bērni slido pa ledu. Vakarā visi sēž pie krāsns un dzer karstu tēju ar medu.",
    "Mūsu ciemā ir veca dzirnava pie upes. Vectēvs stāsta, ka agrāk tur mala graudus visam pagastam."),
  vietnamese = c(
    "Mùa hè năm ngoái, gia đình tôi về quê thăm ông bà. Chúng tôi đi câu cá ở ao, hái trái cây trong vườn và ngủ trưa dưới bóng tre.",
    "Chợ sáng bán rất nhiều rau tươi, cá, thịt và hoa quả. Người bán hàng ở đây rất thân thiện và hay cười.",
    "Mẹ tôi nấu phở ngon nhất xóm. Nước dùng được ninh từ xương bò trong nhiều giờ, thêm gừng, hành nướng và hồi.",
    "Trường học của em có một thư viện lớn. Mỗi tuần em mượn hai quyển sách về lịch sử và khoa học.",
    "Trời mưa to suốt cả tuần, đường ngập nước và học sinh phải nghỉ học. Hôm nay nắng đã lên, mọi người vui vẻ ra đường.",
    "Anh trai tôi đang học đàn ghi-ta. Mỗi tối anh tập một giờ, còn hàng xóm nói tiếng đàn ngày càng hay."),
  russian = c(
    "Летом мы ездим на дачу к бабушке. Там растут яблоки, смородина и крыжовник, а по вечерам мы пьём чай на веранде.",
    "Поезд отправляется с третьего пути в половине девятого. Билеты можно купить в кассе или в автомате у входа.",
    "Зимой в нашем городе много снега. Дети катаются на санках с горки, а взрослые расчищают дорожки лопатами."),
  bulgarian = c(
    "През лятото ходим на море във Варна. Децата играят на пясъка, а вечерта ядем риба и салата от домати и краставици.",
    "Баба ми прави най-хубавата баница в селото. Тестото разточва тънко, а плънката е от сирене, яйца и кисело мляко."),
  ukrainian = c(
    "Влітку ми їздимо до бабусі в село. Там є великий сад, де ростуть яблука, груші та вишні, а вечорами співають солов'ї.",
    "Моя сестра навчається в університеті у Львові. Вона часто телефонує додому і розповідає про своїх друзів."),
  greek = c(
    "Το καλοκαίρι πηγαίνουμε στο νησί της γιαγιάς. Κολυμπάμε κάθε πρωί και το βράδυ τρώμε ψάρι στην ταβέρνα του λιμανιού.",
    "Ο παππούς μου ήταν ψαράς. Ξυπνούσε πριν από την αυγή και γύριζε με τη βάρκα γεμάτη ψάρια."),
  hebrew = c(
    "בקיץ אנחנו נוסעים לים עם כל המשפחה. הילדים בונים ארמונות בחול, ובערב אנחנו אוכלים אבטיח על המרפסת.",
    "סבא שלי היה נגר. הוא בנה שולחנות וכיסאות, ובבית המלאכה שלו תמיד היה ריח של עץ."),
  arabic = c(
    "في الصيف نذهب إلى البحر مع العائلة. يلعب الأطفال على الرمل، وفي المساء نأكل السمك المشوي في المطعم القريب.",
    "كان جدي يعمل نجارا. صنع الطاولات والكراسي، وكانت ورشته تفوح دائما برائحة الخشب."),
  thai = c(
    "ฤดูร้อนปีที่แล้ว ครอบครัวของเราไปเที่ยวทะเล เด็กๆ เล่นทรายทั้งวัน และตอนเย็นเรากินปลาย่างที่ร้านริมหาด",
    "คุณยายของฉันทำขนมไทยอร่อยมาก ทุกวันอาทิตย์ท่านจะทำขนมชั้นและขนมเปียกปูนให้หลานๆ กิน")
)

# More paragraphs for languages whose text above is short, so that the
# model sees every letter of their alphabets: a letter a language never
# shows costs a reading there the same floor as any foreign letter, and a
# reading that misreads it (Catalan "è" as "č") then scores as well.
short_text_letters <- list(
  catalan = c(
    "Cada diumenge al matí el meu avi baixa a la plaça del poble per comprar pa, formatge i una mica de fruita. Després s'asseu al bar, demana un cafè amb llet i llegeix el diari amb calma.",
    "L'estiu passat vam anar d'excursió als Pirineus. Vam caminar per un camí ple de pedres fins a un llac petit i gelat, on l'aigua era tan clara que es veien els peixos al fons.",
    "La mestra ens va explicar que la història d'aquesta ciutat comença fa més de dos mil anys. Encara es conserven les muralles, una església romànica i un pont molt antic sobre el riu.",
    "Quan plou, els nens es queden a casa i juguen a cartes o dibuixen. La seva mare prepara una sopa calenta de verdures, i tota la família sopa junta a la cuina.",
    "El mercat del dijous és el més concorregut de la setmana: hi ha parades de peix fresc, d'olives, de mel i d'espècies. La gent hi va aviat per trobar els millors productes.",
    "La meva germana petita estudia música al conservatori. Toca el violí cada tarda, i diu que vol ser professora per ensenyar als altres què significa estimar una melodia.",
    "Aquest hivern ha fet molt de fred. Els veïns s'ajuden a netejar la neu dels carrers i els pagesos cobreixen els camps perquè el gel no faci malbé la collita.",
    "Fa anys que el poeta viu al costat del port. Escriu poemes sobre les ones, sobre la solitud i sobre l'olor de sal, i els llegeix en veu alta a la llibreria del barri.",
    "Em sembla que el tren arribarà tard, perquè hi ha obres a la via. Esperarem a l'andana, beurem aigua i parlarem de les vacances que encara ens queden.",
    "La col·lecció del museu inclou quadres, escultures i ceràmica de l'època medieval. Al pati hi ha un pou, i a la sala gran una taula on es reunia el consell.",
    "Els científics estudien com creixen les plantes als aiguamolls del delta. També observen els ocells que hi arriben a la tardor i se'n van a la primavera.",
    "Si vols aprendre a cuinar bé, comença per les coses senzilles: un bon arròs, una truita de patates o un pa amb tomàquet. La paciència és l'ingredient més important."),
  estonian = c(
    "Suvel sõidame vanaema juurde maale, kus on suur õunaaed ja väike järv. Hommikul käime kalal ja õhtul sööme verandal värsket leiba ning suitsukala.",
    "Meie küla kool on vana puumaja, mille ees kasvab kõrge tamm. Lapsed mängivad vahetunnil õues isegi siis, kui sajab vihma või lund.",
    "Talvel on päevad lühikesed ja ööd pikad. Inimesed süütavad küünlaid, joovad kuuma teed ja loevad raamatuid, et pimedat aega mööda saata.",
    "Turul müüakse kartuleid, porgandeid, kapsast ja mett. Vanem naine pakub ka kodus küpsetatud pirukaid, mis lõhnavad nii hästi, et keegi ei lähe mööda.",
    "Mu vend õpib ülikoolis keemiat ja töötab nädalavahetustel raamatukogus. Ta ütleb, et tema lemmikõppejõud räägib alati rahulikult ja selgelt.",
    "Rabas kõndides tuleb olla ettevaatlik, sest maapind on pehme. Laudtee viib läbi sammaldunud metsa vaatetornini, kust paistab kogu ümbruskond.",
    "Õhtul kogunevad sõbrad lõkke ümber, laulavad vanu laule ja räägivad lugusid. Tähed säravad taevas ning kusagil kaugel hõikab öökull."),
  icelandic = c(
    "Á sumrin förum við oft upp í sveit til ömmu og afa. Þar eru kindur, hestar og hundur sem heitir Snati. Við hjálpum til við heyskapinn og borðum pönnukökur á kvöldin.",
    "Veðrið á Íslandi breytist hratt. Á morgnana getur verið sól en síðdegis rignir og hvessir. Þess vegna tekur maður alltaf með sér hlýja peysu og regnjakka.",
    "Bókasafnið í bænum er opið alla daga nema sunnudaga. Þar sitja börnin og lesa ævintýri, en gamla fólkið les dagblöðin og drekkur kaffi.",
    "Eyjan er lítil og þar búa aðeins nokkrar fjölskyldur. Þær lifa á fiskveiðum og fara á sjó snemma á morgnana, þegar hafið er kyrrt.",
    "Systir mín lærir að spila á fiðlu. Hún æfir sig á hverjum degi eftir skóla og segir að tónlistin geri hana glaða og róaða.",
    "Í vetur sáum við norðurljósin dansa yfir fjöllunum. Þau voru græn og fjólublá og hreyfðust eins og tjöld í vindi. Það var ógleymanleg sjón.",
    "Vinur minn smíðar báta úr tré í skúrnum sínum. Hann notar gömul verkfæri frá föður sínum og vandar sig mjög við hvert einasta borð.",
    "Þegar við komum heim úr ferðalaginu var húsið kalt. Við kveiktum upp í ofninum, hituðum súpu og sögðum hvert öðru frá því sem við höfðum séð."),
  esperanto = c(
    "Ĉiun someron ni veturas al la kamparo, kie mia onklo havas malgrandan bienon. Tie ni helpas kolekti fojnon, manĝas freŝan panon kaj trinkas varman lakton.",
    "La ŝipo alvenis en la havenon ĝuste je la sesa horo. Multaj pasaĝeroj descendis kun pezaj sakoj, kaj infanoj ĝoje kuris al siaj gepatroj.",
    "Mia fratino ŝatas legi poemojn kaj verki rakontojn. Ŝi diras, ke la ĉarmo de la lingvo kuŝas en ĝia simpleco kaj en ĝia muziko.",
    "Hieraŭ la vetero estis tre malvarma, do ni restis hejme. Ni kuiris supon, ludis ŝakon kaj aŭskultis la radion ĝis malfrue en la nokto.",
    "En la ĝardeno kreskas pomarboj, ĉerizarboj kaj multaj floroj. Aŭtune la foliaro ŝanĝiĝas al flava kaj ruĝa, kaj la ĥaoso de koloroj estas belega.",
    "La instruisto klarigis, ke ĉiu vorto havas sian ĵus lernitan sencon. Li petis nin skribi frazojn kun la novaj vortoj kaj laŭte legi ilin antaŭ la klaso.",
    "Ĉu vi jam vizitis la malnovan kastelon sur la monteto? Oni diras, ke ĝiaj muroj kaŝas sekretojn de la mezepoko kaj ke fantomoj promenas tie nokte.",
    "Ŝi aĉetis ĵurnalon, ĉokoladon kaj bukedon da floroj por sia avino. Poste ŝi iris per buso al la hospitalo, kie la avino ĵus resaniĝis."),
  italian = c(
    "D'estate andiamo spesso al mare con i nonni. La mattina facciamo il bagno, a mezzogiorno mangiamo un panino all'ombra e la sera passeggiamo sul lungomare finché è buio.",
    "La città è piena di piazze, chiese e fontane. Nel centro c'è un caffè antico dove gli anziani giocano a carte e discutono di politica e di calcio.",
    "Perché non vieni anche tu alla festa? Ci sarà musica, si ballerà fino a tardi e la nonna preparerà le sue famose lasagne. Più siamo, meglio è.",
    "Mio fratello studia ingegneria all'università e lavora il sabato in una libreria. Dice che la qualità dei libri usati è spesso migliore di quella dei nuovi.",
    "Lunedì pioverà, ma martedì tornerà il sole. Così potremo finalmente andare in montagna, salire fino al rifugio e mangiare la polenta con i funghi.",
    "In quella casa abitò per molti anni un pittore. Dipingeva paesaggi, ritratti e nature morte, e la sua opera più nota è conservata oggi nel museo civico."),
  portuguese = c(
    "No verão vamos sempre à praia com os avós. De manhã nadamos no mar, ao meio-dia comemos peixe grelhado e à tarde descansamos debaixo das árvores.",
    "A padaria da esquina abre às seis horas. O padeiro já está lá desde as três, a amassar o pão, e o cheiro espalha-se por toda a rua.",
    "Minha irmã estuda música no conservatório e toca piano todos os dias. Ela diz que a paciência é a lição mais difícil e mais importante.",
    "As crianças brincam no jardim enquanto os pais conversam no banco. Não há pressa: é domingo, o sol está quente e ninguém precisa de ir trabalhar.",
    "O avô contou-nos histórias da sua juventude, quando trabalhava num navio e viajava por portos distantes. Lembrava-se de cada cidade, de cada canção.",
    "Na feira de sábado vendem-se maçãs, pêssegos, limões e melões. Também há queijos da serra, mel e azeite, e os vendedores gritam os preços.")
)
for (language in names(short_text_letters))
  short_text_more[[language]] <- c(short_text_more[[language]], short_text_letters[[language]])
